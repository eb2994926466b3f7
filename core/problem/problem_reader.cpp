#include "core/problem/problem_reader.h"

#include <QHash>

#include <QMap>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "core/problem/model_services.h"
#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "core/tables/table_openers.h"
#include "core/tables/table_server.h"
#include "core/text/array_functions.h"
#include "core/text/messages.h"
#include "core/text/field_text.h"
#include "core/text/number_text.h"
#include "core/text/turkish_text.h"
#include "platform/ascii_bytes.h"
#include "platform/cp1254_codec.h"
#include "platform/dbf/dbf_table.h"
#include "platform/locale_text.h"
#include "platform/message_service.h"

// --- name matcher -----------------------------------------------------------------------------------

namespace {

// Without a dialog nobody can answer: the read stops rather than guess.
class CancellingMatcher : public NameMatcher {
public:
    NameMatchAnswer match(const NameMatchRequest&) override { return {}; }
};

NameMatcher*& installedMatcher()
{
    static NameMatcher* matcher = nullptr;
    return matcher;
}

}  // namespace

NameMatcher& NameMatcher::current()
{
    static CancellingMatcher cancelling;
    NameMatcher* installed = installedMatcher();
    return installed ? *installed : cancelling;
}

void NameMatcher::install(NameMatcher* matcher)
{
    installedMatcher() = matcher;
}

ScopedNameMatcher::ScopedNameMatcher(NameMatcher* matcher) : previous_(installedMatcher())
{
    NameMatcher::install(matcher);
}

ScopedNameMatcher::~ScopedNameMatcher()
{
    NameMatcher::install(previous_);
}

// --- helpers ----------------------------------------------------------------------------------------

namespace {

const QString kFiati = QStringLiteral("FIATI");
const QString kStokda = QStringLiteral("STOKDA");
const QString kYmAdi = QStringLiteral("YM_ADI");
const QString kKod = QStringLiteral("KOD");
const QString kAbrre = QStringLiteral("ABRRE");
const QString kUnit = QStringLiteral("UNIT");
// The reference matrix's nutrient columns start at this field position (1-based).
constexpr int kFirstNutrientField = 6;

// The stored field text cut into entries at every ",": only the blanks that pad the field are dropped,
// so the first entry keeps its leading blanks (a number cell stays 11 characters wide and is written
// back as it was read). Text after the last "," is dropped.
QStringList splitStored(const QString& stored)
{
    qsizetype end = stored.size();
    while (end > 0 && stored.at(end - 1).isSpace())
        --end;
    QStringList entries;
    entries.reserve(end / (PKDCELLWIDTH + 1) + 1);  // cells of 11 characters and their ","
    qsizetype start = 0;
    qsizetype comma;
    while ((comma = stored.indexOf(QLatin1Char(','), start)) >= 0 && comma < end) {
        entries.append(stored.mid(start, comma - start));
        start = comma + 1;
    }
    return entries;
}

// The last few values made from the bytes of one kind of text, found again by those bytes (their key):
// a text that repeats one of them (blank cells, units, the common number texts) shares what was made
// of it. Texts longer than a key holds are not kept (the layout's number and unit fields are 11 wide).
template <typename Value>
class RecentBytes {
public:
    // The value kept for these bytes; nullptr when none is.
    const Value* find(const platform::ShortBytesKey& key) const
    {
        if (!key.valid())
            return nullptr;
        for (const Slot& slot : slots_)
            if (slot.key == key)
                return &slot.value;
        return nullptr;
    }
    // Keeps the value made of these bytes in place of the oldest one.
    const Value& keep(const platform::ShortBytesKey& key, Value value)
    {
        Slot& slot = key.valid() ? slots_[next_] : unkept_;
        if (&slot != &unkept_) {
            next_ = (next_ + 1) % kSlots;
            slot.key = key;
        }
        slot.value = std::move(value);
        return slot.value;
    }

private:
    static constexpr int kSlots = 4;
    struct Slot {
        platform::ShortBytesKey key;  // invalid: nothing kept yet
        Value value{};
    };
    std::array<Slot, kSlots> slots_;
    Slot unkept_;
    int next_ = 0;
};

// The cells of a matrix, cut from ASCII rows: a cell's text, value and form are made once for each
// text of the file (most cells of a matrix are a few texts such as "     0.0000", and the rest repeat
// across rows), and every cell with that text shares it and takes its value. The table of the texts
// keeps its room from read to read; the texts themselves are let go when the read is done.
class AsciiCells {
public:
    struct Cell {
        QString text;
        double value = 0.0;
        bool plain = true;  // isPlainNumberText
    };

    // `expected`: about how many cells the file holds (the table starts at a size for that many texts
    // and grows when it has to).
    explicit AsciiCells(qsizetype expected)
        : store_(storage())
    {
        qsizetype size = 64;
        while (size < 2 * std::min<qsizetype>(expected, kLargestStart))
            size *= 2;
        store_.index.assign(static_cast<std::size_t>(size), Slot{});
        store_.entries.clear();
        mask_ = quint64(size - 1);
    }
    ~AsciiCells() { store_.entries.clear(); }
    AsciiCells(const AsciiCells&) = delete;
    AsciiCells& operator=(const AsciiCells&) = delete;

    // splitStored on the bytes of an ASCII row, each cell with its value (MatrixValueCache::valueOf).
    // True when every cell is a plain number text.
    bool split(QByteArrayView row, QStringList& cells, std::vector<double>& values)
    {
        const QByteArrayView used = platform::trimmedBytes(row, platform::Blanks::AsciiSpace, platform::Ends::Back);
        cells.reserve(used.size() / (PKDCELLWIDTH + 1) + 1);
        values.reserve(static_cast<std::size_t>(used.size() / (PKDCELLWIDTH + 1) + 1));
        bool allPlain = true;
        qsizetype start = 0;
        qsizetype comma;
        while ((comma = used.indexOf(',', start)) >= 0) {
            const Cell& cell = of(used.sliced(start, comma - start));
            cells.append(cell.text);
            values.push_back(cell.value);
            allPlain = allPlain && cell.plain;
            start = comma + 1;
        }
        return allPlain;
    }

private:
    // The most texts the table makes room for at the start (107 feedstuffs by about 40 rows); a matrix
    // with more grows it.
    static constexpr qsizetype kLargestStart = 4096;
    struct Entry {
        platform::ShortBytesKey key;
        Cell cell;
    };
    // A slot of the table: the entry's position + 1 (0: free) and the upper half of its text's hash, so
    // that a look-up reads only the entries whose hash matches.
    struct Slot {
        quint32 entry = 0;
        quint32 tag = 0;
    };
    struct Store {
        std::vector<Slot> index;
        std::vector<Entry> entries;  // in the order the texts were first seen
    };
    static Store& storage()
    {
        thread_local Store store;
        return store;
    }

    static Cell make(QByteArrayView bytes)
    {
        const QLatin1StringView text(bytes.data(), bytes.size());
        // Most cells are plain number texts: form and value in one pass.
        if (const std::optional<double> value = MatrixValueCache::plainValueOf(bytes))
            return {QString(text), *value, true};
        return {QString(text), MatrixValueCache::valueOf(text), isPlainNumberText(text)};
    }

    // The cell made of these bytes; valid until the next call.
    const Cell& of(QByteArrayView bytes)
    {
        const platform::ShortBytesKey key(bytes);
        if (!key.valid()) {
            unkept_ = make(bytes);  // wider than the layout writes: made each time
            return unkept_;
        }
        // Runs of one text (a row's blank or zero cells) are found without the table.
        if (last_ && last_->key == key)
            return last_->cell;
        const quint64 hash = key.hash();
        const quint32 tag = quint32(hash >> 32);
        quint64 i = hash & mask_;
        for (; store_.index[i].entry != 0; i = (i + 1) & mask_) {
            const Slot& slot = store_.index[i];
            if (slot.tag != tag)
                continue;
            Entry& entry = store_.entries[slot.entry - 1];
            if (entry.key == key) {
                last_ = &entry;
                return entry.cell;
            }
        }
        // A new text. The table is kept at most half full.
        if (2 * (store_.entries.size() + 1) > store_.index.size()) {
            grow();
            for (i = hash & mask_; store_.index[i].entry != 0;)
                i = (i + 1) & mask_;
        }
        store_.entries.push_back({key, make(bytes)});
        store_.index[i] = {quint32(store_.entries.size()), tag};
        last_ = &store_.entries.back();
        return last_->cell;
    }

    void grow()
    {
        store_.index.assign(store_.index.size() * 2, Slot{});
        mask_ = quint64(store_.index.size() - 1);
        for (std::size_t e = 0; e < store_.entries.size(); ++e) {
            const quint64 hash = store_.entries[e].key.hash();
            quint64 i = hash & mask_;
            while (store_.index[i].entry != 0)
                i = (i + 1) & mask_;
            store_.index[i] = {quint32(e + 1), quint32(hash >> 32)};
        }
    }

    Store& store_;
    quint64 mask_ = 0;
    const Entry* last_ = nullptr;  // the entry of the last cell (entries move only when they grow: see of())
    Cell unkept_;
};

// The texts of one number field of the rows, each decoded and judged (isPlainNumberText) once for each
// run of bytes: most rows leave a limit blank or repeat the row before.
class NumberTexts {
public:
    struct Text {
        QString text;
        bool plain = true;
    };
    NumberTexts(const platform::DbfTable& table, int pos, bool resultMark = false)
        : table_(table), pos_(pos), resultMark_(resultMark)
    {
    }
    bool resultMark() const { return resultMark_; }
    // The field's text in the current record.
    const Text& current()
    {
        const QByteArrayView bytes = table_.rawView(pos_);
        const platform::ShortBytesKey key(bytes);
        if (const Text* kept = recent_.find(key))
            return *kept;
        QString text = platform::Cp1254::decode(bytes.data(), bytes.size());
        const bool plain = isPlainNumberText(text, resultMark_);
        return recent_.keep(key, {std::move(text), plain});
    }

private:
    const platform::DbfTable& table_;
    int pos_;
    bool resultMark_;
    RecentBytes<Text> recent_;
};

// A number text of width 11 with 4 decimals; the stored text when the value does not fit.
QString width11(double value, const QString& stored)
{
    const QString text = platform::formatFixed(value, 11, 4);
    return text.size() <= 11 ? text : stored;
}

// Rounding of the converted limits: halves away from zero at 4 decimals.
double round4(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

// A limit or saved value in the new unit: value / 1000, blank stays blank. A result's "*" mark stays
// in front of the number.
void limitPerThousand(QString& limit)
{
    if (isBlankText(limit))
        return;
    const bool marked = limit.contains(QLatin1Char('*'));
    QString text = width11(round4(numberTextValue(limit) / 1000.0), limit);
    if (marked && !text.contains(QLatin1Char('*')))
        text = (QStringLiteral("*") + text.trimmed()).rightJustified(11, QLatin1Char(' '));
    limit = text;
}

// A ratio limit above 100 is divided by 100; every non-blank limit is written with 4 decimals.
// Answers whether the value changed.
bool ratioLimit(QString& limit)
{
    if (isBlankText(limit))
        return false;
    double value = numberTextValue(limit);
    const bool scaled = value > 100.0;
    if (scaled)
        value = round4(value / 100.0);
    limit = width11(value, limit);
    return scaled;
}

bool isThousandRow(const QString& name)
{
    return name == QLatin1String("ME_KA") || name == QLatin1String("ME_RU") || name == QLatin1String("KOLIN") ||
           name == QLatin1String("DEMIR");
}

bool isEnergyRatioRow(const QString& name)
{
    return name == QLatin1String("ME_KA/HP") || name == QLatin1String("ME_RU/HP") ||
           name == QLatin1String("ME_KA/SHP") || name == QLatin1String("ME_RU/SHP");
}

bool endsDerivedGroup(const QString& name)
{
    return name.endsWith(GROUPSUFFIX) || name.endsWith(COMBINATIONSUFFIX);
}

template <typename... Lists>
void reserveEach(qsizetype size, Lists&... lists)
{
    (lists.reserve(size), ...);
}

// Lists that stayed empty give back the room reserveEach made: an empty list that holds room and one
// that holds none would otherwise be compared (==) by Qt through memcmp with a null pointer, which is
// undefined even for no bytes.
template <typename... Lists>
void releaseRoomOfEmpty(Lists&... lists)
{
    ((lists.isEmpty() ? void(lists = std::remove_reference_t<decltype(lists)>()) : void()), ...);
}

// Puts a table back on a remembered record (one past the last means end of file).
void restoreRecord(platform::DbfTable& table, int record)
{
    if (record >= 1 && record <= table.recCount()) {
        table.goTo(record);
    } else {
        table.goBottom();
        table.skip(1);
    }
}


}  // namespace

// --- construction -----------------------------------------------------------------------------------

namespace {
bool referenceSource(APRODIZOLUSTUR::Source source)
{
    if (source == APRODIZOLUSTUR::Source::Setting) return programState().LREFMATSOURCE;
    return source == APRODIZOLUSTUR::Source::Reference;
}
}  // namespace

APRODIZOLUSTUR::APRODIZOLUSTUR(ProblemModel& model, QWidget* owner, NameMatcher* matcher, Source source)
    : model_(model), referenceRoad_(referenceSource(source)), owner_(owner), matcher_(matcher)
{
    table_ = model_.ODATAFILE.get();
    INIT();
}

APRODIZOLUSTUR::APRODIZOLUSTUR(ProblemModel& model, platform::DbfTable& table, QWidget* owner,
                               NameMatcher* matcher, const Texts& texts, Source source, Boxes boxes)
    : model_(model), table_(&table), referenceRoad_(referenceSource(source)), owner_(owner), matcher_(matcher), texts_(texts),
      quiet_(boxes == Boxes::Quiet)
{
    INIT();
}

QString referenceReplacementText(int prices, int contents)
{
    return QStringLiteral("Referans Matris'ten alındı: %1 yem maddesinin fiyatı, %2 yem maddesinin muhtevası "
                          "dosyadakinden farklı...")
        .arg(prices)
        .arg(contents);
}

QString referenceReplacementText(const QList<ReferenceReplacement>& replaced)
{
    const auto prices = std::count_if(replaced.cbegin(), replaced.cend(), [](const auto& r) { return r.price; });
    const auto contents = std::count_if(replaced.cbegin(), replaced.cend(), [](const auto& r) { return r.contents; });
    const auto stocks = std::count_if(replaced.cbegin(), replaced.cend(), [](const auto& r) { return r.stock; });
    QString text = referenceReplacementText(int(prices), int(contents));
    if (stocks > 0)
        text += QStringLiteral("\r\n%1 yem maddesinin stok durumu Referans Matris'teki gibi değiştirildi...").arg(stocks);
    return text;
}

QStringList referenceReplacementLines(const QList<ReferenceReplacement>& replaced, const QString& formula)
{
    QStringList lines;
    for (const ReferenceReplacement& r : replaced) {
        QString line = formula.isEmpty() ? QString() : formula.trimmed() + QStringLiteral(": ");
        line += r.feedstuff.leftJustified(25);
        if (r.price)
            line += QLatin1Char(' ') + (r.filePrice.isEmpty() ? QStringLiteral("-") : r.filePrice).rightJustified(11) +
                    QStringLiteral(" -> ") + r.referencePrice.rightJustified(11);
        else
            line += QString(27, QLatin1Char(' '));
        if (r.contents)
            line += QStringLiteral("  muhteva");
        else if (r.stock)
            line += QString(9, QLatin1Char(' '));
        if (r.stock)
            line += r.referenceStock ? QStringLiteral("  stok dışı -> stokta") : QStringLiteral("  stokta -> stok dışı");
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines.append(line);
    }
    return lines;
}

QString APRODIZOLUSTUR::cancelledText()
{
    return QStringLiteral("Veri dosyası dönüşümü iptal edildi...");
}

QString APRODIZOLUSTUR::readFailedText()
{
    return QStringLiteral("Veri dosyası okunamadı!");
}

QString APRODIZOLUSTUR::matrixNormalisedText()
{
    return QStringLiteral("Veri dosyasındaki matris, yem ve besin maddesi listelerine uymuyor! "
                          "Eksik hücreler boş (0) alındı, fazla hücreler atıldı.");
}

QString APRODIZOLUSTUR::noParametersText()
{
    return QStringLiteral("Veri dosyasında rapor parametreleri bulunamadı! Varsayılan parametreler alındı.");
}

QString APRODIZOLUSTUR::parametersSplitText()
{
    return QStringLiteral("Rapor parametrelerinde virgül var! Firma, yem adı ve hazırlayan bilgilerini "
                          "kontrol ediniz.");
}

QString APRODIZOLUSTUR::oddNumbersText()
{
    return oddNumbersFirstLine();
}

QString withoutControlCharacters(QString text)
{
    // Looked at before it is changed: a text without them stays shared.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20; }))
        return text;
    for (QChar& c : text)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return text;
}

QString APRODIZOLUSTUR::sourced(const QString& text) const
{
    return texts_.source.isEmpty() ? text : texts_.source + QStringLiteral(": ") + text;
}

QString APRODIZOLUSTUR::problemFileName() const
{
    if (!fileName_.isEmpty())
        return fileName_;
    return table_ ? table_->alias() : QString();
}

void APRODIZOLUSTUR::checkNumber(const QString& file, const QString& row, const QString& field, const QString& text,
                                 bool resultMark)
{
    if (isPlainNumberText(text, resultMark))
        return;
    // The text as the cell holds it, without the blanks that pad it.
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    oddNumbers_.append({file, row.trimmed(), field, text.mid(from, to - from), numberTextValue(text)});
}

void APRODIZOLUSTUR::checkNumber(const QString& file, const QString& row, const QString& field, QByteArrayView bytes)
{
    if (platform::isAsciiBytes(bytes) && isPlainNumberText(QLatin1StringView(bytes.data(), bytes.size())))
        return;
    checkNumber(file, row, field, platform::Cp1254::decode(bytes.data(), bytes.size()));
}

void APRODIZOLUSTUR::showOddNumbers()
{
    if (oddNumbers_.isEmpty() || quiet_)
        return;
    UYARI(owner_, oddNumbersWarning(oddNumbers_, kOddNumbersShown));
}

QString APRODIZOLUSTUR::referenceNotFoundText()
{
    return QStringLiteral("Referans matriste kaydı bulunamayan yem maddeleri dosyadaki değerleriyle bırakıldı:");
}

void APRODIZOLUSTUR::INIT()
{
    ProblemModel& m = model_;
    RESULT = 1;
    if (!table_ || !table_->isOpen()) {
        if (!quiet_)
            ERRMESS(owner_, readFailedText() + QStringLiteral("\r\nAçık veri dosyası yok."));
        RESULT = 0;
        return;
    }
    if (!checkLayout()) {
        RESULT = 0;
        return;
    }
    // The read walks the file several times: all of them over one image of the file, read in one call
    // (kept when the opener took it already), let go when the read ends.
    struct ImageHold {
        platform::DbfTable& table;
        explicit ImageHold(platform::DbfTable& t) : table(t) {
            if (!table.holdsImage())
                table.holdImage();
        }
        ~ImageHold() { table.releaseImage(); }
    } imageHold(*table_);
    notes_.clear();
    oddNumbers_.clear();
    fileName_ = table_->alias();
    YMOKU();
    BMOKU();
    if (!ACTMATOKU()) {
        RESULT = 0;
        return;
    }

    PRMOKU();
    if (m.AMATRIS.size() > m.ABMNAMES.size())
        m.AMATRIS = m.AMATRIS.mid(0, m.ABMNAMES.size());
    const bool fileRoad = !referenceRoad_;
    bool reshaped = false;
    // Only rows the file held are judged: a problem without feedstuffs stores empty rows on purpose.
    const int n = int(m.AYMGIR.size());
    if (fileRoad && n > 0) {
        if (m.AMATRIS.size() < m.ABMNAMES.size())
            reshaped = true;
        for (const QStringList& row : m.AMATRIS)
            if (row.size() != n)
                reshaped = true;
    }
    normaliseMatrix();
    if (reshaped)
        notes_.prepend(matrixNormalisedText());
    if (fileRoad && !notes_.isEmpty())
        findUnreadMatrixTexts();
    if (!notes_.isEmpty() && !quiet_)
        UYARI(owner_, sourced(notes_.join(QStringLiteral("\r\n"))));
    showOddNumbers();
}

bool APRODIZOLUSTUR::checkLayout()
{
    // The fields the read takes, each with its type; their positions are found here, once.
    struct LayoutField {
        const QString& name;
        char type;
        bool required;
        int FieldPositions::*pos;
    };
    using P = FieldPositions;
    const LayoutField layout[] = {
        {pkd::YMKOD, 'N', false, &P::ymKod},       {pkd::YMADI, 'C', true, &P::ymAdi},
        {pkd::YMFIAT, 'C', true, &P::ymFiat},      {pkd::YMSABIT, 'C', true, &P::ymSabit},
        {pkd::YMALTLIM, 'C', true, &P::ymAltLim},  {pkd::YMUSTLIM, 'C', true, &P::ymUstLim},
        {pkd::YMKCOZUM, 'C', false, &P::ymKCozum}, {pkd::YMSTOKVY, 'L', false, &P::ymStokVy},
        {pkd::BMKOD, 'N', false, &P::bmKod},       {pkd::BMADI, 'C', true, &P::bmAdi},
        {pkd::BMBIRIM, 'C', true, &P::bmBirim},    {pkd::BMSABIT, 'C', true, &P::bmSabit},
        {pkd::BMALTLIM, 'C', true, &P::bmAltLim},  {pkd::BMUSTLIM, 'C', true, &P::bmUstLim},
        {pkd::BMKCOZUM, 'C', false, &P::bmKCozum}, {pkd::YMBMAT, 'C', true, &P::ymbMat},
    };
    pos_ = FieldPositions();
    QStringList faults;
    for (const LayoutField& f : layout) {
        const int pos = table_->fieldPos(f.name);
        if (pos <= 0) {
            if (f.required)
                faults.append(QStringLiteral("%1 alanı yok.").arg(f.name));
        } else if (table_->field(pos).type != f.type) {
            faults.append(QStringLiteral("%1 alanının tipi uygun değil.").arg(f.name));
        } else {
            pos_.*f.pos = pos;
        }
    }
    if (faults.isEmpty())
        return true;
    if (quiet_)
        return false;
    ERRMESS(owner_, sourced(readFailedText() + QStringLiteral("\r\nDosyanın yapısı uygun değil:\r\n") +
                            faults.join(QStringLiteral("\r\n"))));
    return false;
}

// --- field access -----------------------------------------------------------------------------------

QString APRODIZOLUSTUR::text(int pos) const
{
    // Only character fields are read as text (checkLayout holds their types): their bytes decoded.
    return table_->textGet(pos);
}

int APRODIZOLUSTUR::number(int pos) const
{
    // Only numeric fields are read as numbers (checkLayout holds their types): their bytes read as the
    // table reads them, a blank or malformed field 0.
    const QByteArrayView bytes = table_->rawView(pos);
    const double value = platform::parseFixed(bytes.data(), bytes.size()).value_or(0.0);
    // Codes have 3 digits; anything a wider field might hold stays inside int.
    return std::isfinite(value) ? int(std::clamp(value, -1.0e6, 1.0e6)) : 0;
}

bool APRODIZOLUSTUR::logical(int pos) const
{
    return table_->fieldGet(pos).toBool();
}

// --- feedstuffs -------------------------------------------------------------------------------------

void APRODIZOLUSTUR::YMOKU()
{
    ProblemModel& m = model_;
    platform::DbfTable& t = *table_;
    m.AYMNAMES.clear();
    m.AYMSTOK.clear();
    m.AYMGIR.clear();
    ymColumns_.clear();
    // At most one feedstuff per record: the lists are made once at that size.
    reserveEach(t.recCount(), m.AYMNAMES, m.AYMSTOK, m.AYMGIR, ymColumns_);
    const FieldPositions& p = pos_;
    const bool hasCode = p.ymKod > 0;
    const bool hasStock = p.ymStokVy > 0;
    const bool hasSaved = p.ymKCozum > 0;
    const QString file = problemFileName();
    NumberTexts prices(t, p.ymFiat), fixes(t, p.ymSabit), lowers(t, p.ymAltLim), uppers(t, p.ymUstLim),
        saves(t, p.ymKCozum, true);

    for (t.goTop(); !t.eof(); t.skip(1)) {
        QString stored = withoutControlCharacters(text(p.ymAdi));
        const QString name = stored.trimmed();
        if (name.isEmpty())
            continue;
        // Each number text is read once: checked, then kept as the row's text.
        const auto checked = [&](NumberTexts& texts, const QString& field) {
            const NumberTexts::Text& number = texts.current();
            if (!number.plain)
                checkNumber(file, name, field, number.text, texts.resultMark());
            return number.text;
        };
        if (hasCode)
            checkNumber(file, name, pkd::YMKOD, t.rawView(p.ymKod));
        QString price = checked(prices, pkd::YMFIAT), fix = checked(fixes, pkd::YMSABIT),
                lower = checked(lowers, pkd::YMALTLIM), upper = checked(uppers, pkd::YMUSTLIM);
        QString saved = hasSaved ? checked(saves, pkd::YMKCOZUM) : B11();
        ymColumns_.append(int(m.AYMNAMES.size()));
        m.AYMNAMES.append(name);
        m.AYMSTOK.append(hasStock ? logical(p.ymStokVy) : true);
        int code = hasCode ? number(p.ymKod) : 0;
        if (code <= 0)
            code = YMKODBUL(name);
        // The texts and the row are moved, not copied: no count of shared text is touched.
        m.AYMGIR.append(YMGIRROW::stored(code, std::move(stored), std::move(price), std::move(fix), std::move(lower),
                                         std::move(upper), std::move(saved)));
    }
    releaseRoomOfEmpty(m.AYMNAMES, m.AYMSTOK, m.AYMGIR);
}

// --- nutrient rows ----------------------------------------------------------------------------------

void APRODIZOLUSTUR::BMOKU()
{
    ProblemModel& m = model_;
    platform::DbfTable& t = *table_;
    m.NEKBMKOD = 100;
    m.ABMNAMES.clear();
    m.ABMUNITS.clear();
    m.ABMGIR.clear();
    m.ACONVNAMES.clear();
    bmRecords_.clear();
    // At most one nutrient row per record: the lists are made once at that size.
    reserveEach(t.recCount(), m.ABMNAMES, m.ABMUNITS, m.ABMGIR, bmRecords_);
    const FieldPositions& p = pos_;
    const bool hasCode = p.bmKod > 0;
    const bool hasSaved = p.bmKCozum > 0;
    const QString file = problemFileName();
    NumberTexts fixes(t, p.bmSabit), lowers(t, p.bmAltLim), uppers(t, p.bmUstLim), saves(t, p.bmKCozum, true);
    // Most rows share a unit with one of the rows before.
    struct Unit {
        QString stored, trimmed;
    };
    RecentBytes<Unit> units;

    for (t.goTop(); !t.eof(); t.skip(1)) {
        const QString storedName = withoutControlCharacters(text(p.bmAdi));
        const QString name = storedName.trimmed();
        if (name.isEmpty())
            continue;
        const QByteArrayView unitBytes = t.rawView(p.bmBirim);
        const platform::ShortBytesKey unitBytesKey(unitBytes);
        const Unit* unit = units.find(unitBytesKey);
        if (!unit) {
            QString stored = withoutControlCharacters(text(p.bmBirim));
            QString trimmed = stored.trimmed();
            unit = &units.keep(unitBytesKey, {std::move(stored), std::move(trimmed)});
        }
        const QString& storedUnit = unit->stored;
        // Each number text is read once: checked, then kept as the row's text.
        const auto checked = [&](NumberTexts& texts, const QString& field) {
            const NumberTexts::Text& number = texts.current();
            if (!number.plain)
                checkNumber(file, name, field, number.text, texts.resultMark());
            return number.text;
        };
        if (hasCode)
            checkNumber(file, name, pkd::BMKOD, t.rawView(p.bmKod));
        QString fix = checked(fixes, pkd::BMSABIT), lower = checked(lowers, pkd::BMALTLIM),
                upper = checked(uppers, pkd::BMUSTLIM);
        QString saved = hasSaved ? checked(saves, pkd::BMKCOZUM) : B11();
        m.ABMNAMES.append(name);
        m.ABMUNITS.append(unit->trimmed);
        bmRecords_.append(t.recNo());
        const qsizetype i = m.ABMNAMES.size() - 1;

        int k = 0;
        if (hasCode) {
            k = number(p.bmKod);
            if (k > 100 && k > m.NEKBMKOD)
                m.NEKBMKOD = k;
            if (k <= 0)
                k = BMKODBUL(name);
        } else {
            k = BMKODBUL(name);
        }
        if (k == 0 && (isRatioRowName(name) || endsDerivedGroup(name))) {
            m.NEKBMKOD += 1;
            k = m.NEKBMKOD;
        }

        BMGIRROW row = BMGIRROW::stored(k, storedName, storedUnit, std::move(fix), std::move(lower), std::move(upper),
                                        std::move(saved));

        // The unit's key is made only for the rows whose unit may change.
        const auto unitKey = [&storedUnit] { return TRUPPERQZ(storedUnit.trimmed()); };
        QString newUnit;
        if (name == QLatin1String("ME_KA") || name == QLatin1String("ME_RU")) {
            if (unitKey() == QLatin1String("KCAL/KG"))
                newUnit = QStringLiteral("MCal/Kg");
        } else if (name == QLatin1String("KOLIN") || name == QLatin1String("DEMIR")) {
            if (unitKey() == QLatin1String("MG/KG"))
                newUnit = QStringLiteral("g/Kg");
        } else if (isRatioRowName(name) && isEnergyRatioRow(name)) {
            bool changed = ratioLimit(row.BMFIX);
            changed = ratioLimit(row.BMLLIMIT) || changed;
            changed = ratioLimit(row.BMULIMIT) || changed;
            if (changed)
                m.LBMDEG = true;
        }
        if (!newUnit.isEmpty()) {
            limitPerThousand(row.BMFIX);
            limitPerThousand(row.BMLLIMIT);
            limitPerThousand(row.BMULIMIT);
            m.ABMUNITS[i] = newUnit;
            row.BMUNIT = paddedToWidth(newUnit, 11);
            m.ACONVNAMES.append(name);
            // Limits, unit and matrix changed together: they must be saved together.
            m.LBMDEG = true;
            m.LMATDEG = true;
        }
        // The saved value is in the row's unit too.
        if (!newUnit.isEmpty())
            limitPerThousand(row.BMKCOZUM);
        m.ABMGIR.append(std::move(row));
    }
    releaseRoomOfEmpty(m.ABMNAMES, m.ABMUNITS, m.ABMGIR);
    WEIGHTCONTROL();
    KMOCONTROL();
}

void APRODIZOLUSTUR::WEIGHTCONTROL()
{
    ProblemModel& m = model_;
    if (m.ABMNAMES.contains(WEIGHTROWNAME))
        return;
    static const QStringList variants = {
        QStringLiteral("AĞIRLIK"), QStringLiteral("Ağırlık"), QStringLiteral("Ağirlik"), QStringLiteral("Agirlik"),
        QStringLiteral("ağirlik"), QStringLiteral("agırlık"), QStringLiteral("agirlik"),
    };
    for (const QString& variant : variants) {
        const qsizetype p = m.ABMNAMES.indexOf(variant);
        if (p < 0)
            continue;
        m.ABMNAMES[p] = WEIGHTROWNAME;
        m.ABMGIR[p].BMNAME = paddedToWidth(WEIGHTROWNAME, 25);
        return;
    }
}

void APRODIZOLUSTUR::KMOCONTROL()
{
    ProblemModel& m = model_;
    if (m.ABMNAMES.contains(DRYMATTERROWNAME))
        return;
    const qsizetype p = m.ABMNAMES.indexOf(QStringLiteral("KMO"));
    if (p < 0)
        return;
    m.ABMNAMES[p] = DRYMATTERROWNAME;
    m.ABMGIR[p].BMNAME = paddedToWidth(DRYMATTERROWNAME, 25);
}

// --- matrix -----------------------------------------------------------------------------------------

QStringList MATDUZELT(const QString& name, QStringList cells)
{
    if (!isThousandRow(name))
        return cells;
    for (QString& cell : cells) {
        if (isBlankText(cell))
            continue;
        const double value = MROUND(numberTextValue(cell) / 1000.0, 4);
        cell = width11(value, cell);
    }
    return cells;
}

bool APRODIZOLUSTUR::ACTMATOKU()
{
    ProblemModel& m = model_;
    platform::DbfTable& t = *table_;
    if (t.eof())
        t.goTop();

    markerRecord_ = 0;
    matrixRowsRead_ = 0;
    if (referenceRoad_)
        return RMATRISDENOKU();

    m.AMATRIS.clear();
    m.matrixValues.clear();
    m.AMATRIS.reserve(m.ABMGIR.size());
    m.matrixValues.reserve(int(m.ABMGIR.size()));
    const int matrixField = pos_.ymbMat;
    AsciiCells asciiCells(qsizetype(m.ABMGIR.size()) * std::max<qsizetype>(m.AYMGIR.size(), 1));
    // The converted rows' cells are rescaled; most files have none.
    const auto converted = [&m](int row) {
        return !m.ACONVNAMES.isEmpty() && row < m.ABMGIR.size() ? m.ABMGIR[row].BMNAME.trimmed() : QString();
    };
    int i = 0;
    for (t.goTop(); !t.eof(); t.skip(1)) {
        // Only the used part of the wide field counts (a row of a few cells fills little of it).
        const QByteArrayView bytes =
            platform::trimmedBytes(t.rawView(matrixField), platform::Blanks::Space, platform::Ends::Back);
        if (platform::isAsciiBytes(bytes)) {
            // The common row: its cells are cut from the bytes, each text made once and each value read
            // from the same bytes.
            const QByteArrayView line = platform::trimmedBytes(bytes);
            if (line.isEmpty())
                continue;
            ++i;
            // Every marker holds a "_"; a row of numbers does not.
            if (line.contains('_') && isMarkerText(QString::fromLatin1(line))) {
                if (QLatin1StringView(line.data(), line.size()) == PKDMARKER)
                    markerRecord_ = t.recNo();
                break;
            }
            QStringList cells;
            std::vector<double> values;
            if (!asciiCells.split(bytes, cells, values)) {
                for (qsizetype j = 0; i <= m.ABMNAMES.size() && j < cells.size() && j < m.AYMNAMES.size(); ++j)
                    if (!isPlainNumberText(cells[j]))
                        checkNumber(problemFileName(), m.ABMNAMES[i - 1] + QStringLiteral(" / ") + m.AYMNAMES[j],
                                    pkd::YMBMAT, cells[j]);
            }
            const QString rowName = converted(i - 1);
            if (!rowName.isEmpty() && m.ACONVNAMES.contains(rowName)) {
                cells = MATDUZELT(rowName, cells);
                for (qsizetype j = 0; j < cells.size(); ++j)
                    values[static_cast<std::size_t>(j)] = MatrixValueCache::valueOf(cells.at(j));
            }
            m.matrixValues.remember(int(m.AMATRIS.size()), cells, std::move(values));
            m.AMATRIS.append(std::move(cells));
            continue;
        }
        // A row with letters of the code page's upper half: decoded as a whole, then cut.
        const QString stored = platform::Cp1254::decode(bytes.data(), bytes.size());
        const QStringView line = QStringView(stored).trimmed();
        if (line.isEmpty())
            continue;
        ++i;
        if (isMarkerText(line)) {
            if (line == PKDMARKER)
                markerRecord_ = t.recNo();
            break;
        }
        QStringList cells = splitStored(stored);
        // Only the cells the model keeps are judged: surplus rows and cells are dropped anyway.
        // (The row's label is made only for a cell that is not a plain number.)
        for (qsizetype j = 0; i <= m.ABMNAMES.size() && j < cells.size() && j < m.AYMNAMES.size(); ++j)
            if (!isPlainNumberText(cells[j]))
                checkNumber(problemFileName(), m.ABMNAMES[i - 1] + QStringLiteral(" / ") + m.AYMNAMES[j], pkd::YMBMAT,
                            cells[j]);
        const QString rowName = converted(i - 1);
        if (!rowName.isEmpty() && m.ACONVNAMES.contains(rowName))
            cells = MATDUZELT(rowName, cells);
        // Each cell's value is read here, once, and kept beside the texts for the solves.
        std::vector<double> values(static_cast<std::size_t>(cells.size()));
        for (qsizetype j = 0; j < cells.size(); ++j)
            values[static_cast<std::size_t>(j)] = MatrixValueCache::valueOf(cells.at(j));
        m.matrixValues.remember(int(m.AMATRIS.size()), cells, std::move(values));
        m.AMATRIS.append(std::move(cells));
    }
    matrixRowsRead_ = int(m.AMATRIS.size());
    return true;
}

void APRODIZOLUSTUR::normaliseMatrix()
{
    ProblemModel& m = model_;
    const int rows = int(m.ABMGIR.size());
    const int n = int(m.AYMGIR.size());
    if (m.AMATRIS.size() > rows)
        m.AMATRIS = m.AMATRIS.mid(0, rows);
    while (m.AMATRIS.size() < rows)
        m.AMATRIS.append(QStringList());
    for (QStringList& row : m.AMATRIS) {
        if (row.size() > n)
            row = row.mid(0, n);
        while (row.size() < n)
            row.append(B11());
    }
}

void APRODIZOLUSTUR::findUnreadMatrixTexts()
{
    unread_.clear();
    platform::DbfTable& t = *table_;
    // The walk took the first non-blank texts of the field as matrix rows, those beyond the nutrient
    // rows were cut; the parameters' marker and record were read apart.
    const int kept = std::min(matrixRowsRead_, int(model_.ABMNAMES.size()));
    int seen = 0;
    for (t.goTop(); !t.eof(); t.skip(1)) {
        const QByteArrayView bytes =
            platform::trimmedBytes(t.rawView(pos_.ymbMat), platform::Blanks::Space, platform::Ends::Back);
        if (platform::trimmedBytes(bytes).isEmpty())
            continue;
        const int record = t.recNo();
        if (seen++ < kept || record == parameterMarkerRecord_ || record == parameterRecord_)
            continue;
        unread_.append({record, platform::Cp1254::decode(bytes.data(), bytes.size())});
    }
}

// --- parameters -------------------------------------------------------------------------------------

void APRODIZOLUSTUR::PRMOKU()
{
    ProblemModel& m = model_;
    platform::DbfTable& t = *table_;

    bool haveRecord = false;
    QStringList list;
    const int matrixField = pos_.ymbMat;
    // The matrix walk stops at the first marker: when that is the parameters' marker, the walk for it
    // is not made again.
    bool atMarker = markerRecord_ > 0 && t.goTo(markerRecord_);
    if (!atMarker) {
        const QByteArray marker = PKDMARKER.toLatin1();
        for (t.goTop(); !t.eof(); t.skip(1)) {
            // The marker is plain ASCII, one byte per character in the file: a field whose bytes do not
            // hold it cannot read as the marker, and is passed over without decoding its text.
            const QByteArrayView used =
                platform::trimmedBytes(t.rawView(matrixField), platform::Blanks::Space, platform::Ends::Back);
            if (used.contains(marker) && text(matrixField).trimmed() == PKDMARKER) {
                atMarker = true;
                break;
            }
        }
    }
    parameterMarkerRecord_ = atMarker ? t.recNo() : 0;
    parameterRecord_ = 0;
    if (atMarker) {
        t.skip(1);
        if (!t.eof()) {
            haveRecord = true;
            parameterRecord_ = t.recNo();
            // Decoded once, without the blanks that pad the wide field.
            const QByteArrayView raw =
                platform::trimmedBytes(t.rawView(matrixField), platform::Blanks::Space, platform::Ends::Back);
            list = splitStored(platform::Cp1254::decode(raw.data(), raw.size()));
        }
    }

    const QStringList defaults = defaultParameters();
    if (list.size() < 4) {
        // Nothing usable: the parameters of a new problem.
        m.APARMS = defaults;
        if (t.recCount() > 0 && (!haveRecord || list.size() < 4))
            notes_.append(noParametersText());
    } else if (list.size() <= PKDPARAMETERCOUNT) {
        // Older files stored 4 (marker, batch, units) or 7 (without the cost) entries: completed, so that
        // company, feed name and preparer survive.
        m.APARMS = list;
        for (qsizetype i = list.size(); i < PKDPARAMETERCOUNT; ++i)
            m.APARMS.append(defaults[i]);
    } else {
        // A "," inside a text split it: the first four entries and the cost (last) are sure; the pieces
        // between them go to company and feed name, the rest, joined, to the preparer.
        QStringList middle = list.mid(4, list.size() - 5);
        QStringList parameters = list.mid(0, 4);
        parameters.append(middle.takeFirst());
        parameters.append(middle.takeFirst());
        parameters.append(middle.join(QLatin1Char(' ')));
        parameters.append(list.last());
        m.APARMS = parameters;
        notes_.append(parametersSplitText());
    }
    parametersCompleted_ = m.APARMS != list;
    if (haveRecord) {
        const QString label = QStringLiteral("Rapor parametreleri");
        checkNumber(problemFileName(), label, pkd::YMBMAT, m.APARMS[1]);
        checkNumber(problemFileName(), label, pkd::YMBMAT, m.APARMS[7]);
    }
    m.NSAVEDCOST = isBlankText(m.APARMS[7]) ? 0.0 : numberTextValue(m.APARMS[7]);
}

// --- reference road ---------------------------------------------------------------------------------

void APRODIZOLUSTUR::closeReferenceTables()
{
    openedTables().OREFMAT.reset();
    openedTables().OBMDESC.reset();
}

bool APRODIZOLUSTUR::RMATRISDENOKU()
{
    ProblemModel& m = model_;
    if (m.ABMNAMES.isEmpty() || m.AYMNAMES.isEmpty())
        return true;

    m.AMATRIS.clear();
    for (qsizetype i = 0; i < m.ABMNAMES.size(); ++i)
        m.AMATRIS.append(QStringList(m.AYMNAMES.size(), B11()));

    if (!RMDATAFOPEN())
        return false;
    CRYPTDBSERVER& ref = *openedTables().OREFMAT;

    auto cancel = [this] {
        closeReferenceTables();
        if (quiet_)
            return false;
        platform::MessageService::current().show(
            {owner_, QStringLiteral("Bilgi..."), sourced(texts_.cancelled.isEmpty() ? cancelledText() : texts_.cancelled),
             platform::mb::IconInformation});
        return false;
    };

    QStringList fieldNames;
    GETBMARROFRM(fieldNames);

    // Nutrient rows the reference matrix has no column for.
    QStringList ratioRows;
    for (int i = 0; i < m.ABMNAMES.size();) {
        const QString name = m.ABMNAMES[i];
        if (fieldNames.contains(name)) {
            ++i;
        } else if (isRatioRowName(name)) {
            ratioRows.append(name);
            ++i;
        } else if (endsDerivedGroup(name)) {
            GKDSYDNOKU(i);
            ++i;
        } else {
            const int answer = CHCKBMNAMES(fieldNames, name, i);
            if (answer == NameMatchAnswer::Cancel)
                return cancel();
            if (answer == NameMatchAnswer::Chosen)
                ++i;  // after a skip the next row stands at i
        }
    }

    // Feedstuffs the reference matrix does not know by name.
    QList<int> codes;
    QStringList names;
    QList<int> records;
    GETYMARROFRM(codes, names, records);
    for (int i = 0; i < m.AYMNAMES.size();) {
        if (m.AYMGIR[i].YMKOD < 100 && !names.contains(m.AYMNAMES[i])) {
            const int answer = CHCKYMNAMES(names, codes, m.AYMNAMES[i], i);
            if (answer == NameMatchAnswer::Cancel)
                return cancel();
            if (answer == NameMatchAnswer::Skip)
                continue;
        }
        ++i;
    }

    // Prices, stock flags and contents. A feedstuff the reference matrix cannot give them keeps the
    // price, stock flag and contents the file holds. Values that differ from the file's are counted.
    QStringList notFound;
    QHash<int, QStringList> storedRows;
    const auto storedCell = [&](int row, int feedstuff) {
        if (!storedRows.contains(row))
            storedRows.insert(row, storedMatrixRow(row));
        const QStringList& cells = storedRows[row];
        const int column = feedstuff < ymColumns_.size() ? ymColumns_[feedstuff] : -1;
        return column >= 0 && column < cells.size() ? cells[column] : QString();
    };
    // An empty matrix cell counts as 0; an empty price is no price.
    const auto sameNumber = [](const QString& a, const QString& b, bool blankIsZero) {
        if (isBlankText(a) || isBlankText(b))
            return blankIsZero ? numberTextValue(a) == numberTextValue(b) : isBlankText(a) == isBlankText(b);
        return a.trimmed() == b.trimmed() || numberTextValue(a) == numberTextValue(b);
    };
    for (int i = 0; i < m.AYMNAMES.size(); ++i) {
        const qsizetype k = names.indexOf(m.AYMNAMES[i]);
        int record = 0;
        if (k >= 0) {
            record = records[k];
            // A feedstuff of the reference (a code below 100) found by its name is that record's
            // feedstuff, and takes its code: one feedstuff has one code wherever it stands (a set joins
            // its formulas' feedstuffs by their codes). Like the price, the code taken is no change.
            if (m.AYMGIR[i].YMKOD < 100 && k < codes.size())
                m.AYMGIR[i].YMKOD = codes[k];
        } else if (m.AYMGIR[i].YMKOD > 100)
            record = ORECNOSEEK(ref, m.AYMGIR[i].YMKOD - 100);
        if (record == 0) {
            if (m.AYMGIR[i].YMKOD > 100)
                notFound.append(m.AYMNAMES[i]);
            for (int j = 0; j < m.ABMNAMES.size(); ++j)
                if (fieldNames.contains(m.ABMNAMES[j]))
                    m.AMATRIS[j][i] = storedMatrixCell(j, i, m.AMATRIS[j][i]);
            continue;
        }
        ref.goTo(record);
        const QString refFile = ref.alias();
        const QVariant price = ref.FIELDGET(kFiati);
        ReferenceReplacement replaced{m.AYMNAMES[i], m.AYMGIR[i].YMPRICE.trimmed(), m.AYMGIR[i].YMPRICE.trimmed()};
        if (price.isValid() && !isBlankText(price.toString())) {
            checkNumber(refFile, m.AYMNAMES[i], kFiati, price.toString());
            if (!sameNumber(m.AYMGIR[i].YMPRICE, price.toString(), false)) {
                ++replacedPrices_;
                replaced.price = true;
            }
            m.AYMGIR[i].YMPRICE = price.toString();
            replaced.referencePrice = price.toString().trimmed();
        }
        const QVariant stock = ref.FIELDGET(kStokda);
        if (stock.isValid()) {
            replaced.stock = m.AYMSTOK[i] != stock.toBool();
            replaced.referenceStock = stock.toBool();
            m.AYMSTOK[i] = stock.toBool();
        }
        bool contentsReplaced = false;
        for (int j = 0; j < m.ABMNAMES.size(); ++j) {
            const qsizetype f = fieldNames.indexOf(m.ABMNAMES[j]);
            if (f >= 0) {
                m.AMATRIS[j][i] = ref.FIELDGET(int(f) + kFirstNutrientField).toString();
                checkNumber(refFile, m.AYMNAMES[i], m.ABMNAMES[j], m.AMATRIS[j][i]);
                if (!contentsReplaced && !sameNumber(storedCell(j, i), m.AMATRIS[j][i], true))
                    contentsReplaced = true;
            }
        }
        if (contentsReplaced)
            ++replacedContents_;
        replaced.contents = contentsReplaced;
        if (replaced.price || replaced.contents || replaced.stock)
            replacements_.append(std::move(replaced));
    }
    if (!notFound.isEmpty() && !quiet_) {
        platform::MessageService::current().show(
            {owner_, QStringLiteral("Bilgi..."),
             sourced(referenceNotFoundText() + QStringLiteral("\r\n") + notFound.join(QStringLiteral("\r\n"))),
             platform::mb::IconInformation});
    }

    // Ratio rows from their parts; a ratio of rows the problem no longer has goes.
    for (const QString& name : ratioRows) {
        const qsizetype p = m.ABMNAMES.indexOf(name);
        if (p < 0 || OMATSATHES(name, int(p)))
            continue;
        m.ABMNAMES.removeAt(p);
        m.ABMGIR.removeAt(p);
        m.ABMUNITS.removeAt(p);
        bmRecords_.removeAt(p);
        m.LBMDEG = true;
        DELMATROW(m, int(p) + 1);
    }

    if (!BMDATAFOPEN()) {
        closeReferenceTables();
        return false;
    }
    DBSERVERR& desc = *openedTables().OBMDESC;
    // Units by abbreviation; a definition table without a matching abbreviation falls back to the
    // record in the column's position.
    QMap<QString, QString> unitByName;
    for (desc.goTop(); !desc.eof(); desc.skip(1)) {
        const QString abbreviation = desc.fieldGet(kAbrre).toString().trimmed();
        if (!abbreviation.isEmpty() && !unitByName.contains(abbreviation))
            unitByName.insert(abbreviation, desc.fieldGet(kUnit).toString());
    }
    for (int i = 0; i < m.ABMNAMES.size(); ++i) {
        const QString name = m.ABMNAMES[i];
        const qsizetype f = fieldNames.indexOf(name);
        if (f >= 0) {
            QVariant unit;
            if (unitByName.contains(name)) {
                unit = unitByName.value(name);
            } else if (f + 1 <= desc.recCount() && desc.goTo(int(f) + 1)) {
                unit = desc.fieldGet(kUnit);
            }
            if (unit.isValid()) {
                m.ABMGIR[i].BMUNIT = unit.toString();
                m.ABMUNITS[i] = unit.toString().trimmed();
            }
        } else if (isRatioRowName(name)) {
            m.ABMGIR[i].BMUNIT = paddedToWidth(RATIOUNIT, 11);
            m.ABMUNITS[i] = RATIOUNIT;
        } else if (endsDerivedGroup(name)) {
            m.ABMGIR[i].BMUNIT = paddedToWidth(DERIVEDPERCENTUNIT, 11);
            m.ABMUNITS[i] = DERIVEDPERCENTUNIT;
        }
    }
    closeReferenceTables();
    return true;
}

void APRODIZOLUSTUR::GKDSYDNOKU(int row)
{
    ProblemModel& m = model_;
    platform::DbfTable& t = *table_;
    if (row < 0 || row >= bmRecords_.size() || row >= m.AMATRIS.size())
        return;
    const int remembered = t.recNo();
    if (t.goTo(bmRecords_[row])) {
        const QString stored = text(pos_.ymbMat);
        if (!isBlankText(stored)) {
            const QStringList cells = splitStored(stored);
            QStringList& target = m.AMATRIS[row];
            for (qsizetype j = 0; j < cells.size() && j < target.size(); ++j)
                target[j] = cells[j];
        }
    }
    restoreRecord(t, remembered);
}

QString APRODIZOLUSTUR::storedMatrixCell(int row, int feedstuff, const QString& fallback)
{
    if (feedstuff < 0 || feedstuff >= ymColumns_.size())
        return fallback;
    const QStringList cells = storedMatrixRow(row);
    return ymColumns_[feedstuff] < cells.size() ? cells[ymColumns_[feedstuff]] : fallback;
}

QStringList APRODIZOLUSTUR::storedMatrixRow(int row)
{
    ProblemModel& m = model_;
    platform::DbfTable& t = *table_;
    if (row < 0 || row >= bmRecords_.size())
        return {};
    const int remembered = t.recNo();
    QStringList cells;
    if (t.goTo(bmRecords_[row])) {
        const QString stored = text(pos_.ymbMat);
        if (!isBlankText(stored) && !isMarkerText(stored)) {
            const QString name = m.ABMGIR[row].BMNAME.trimmed();
            cells = splitStored(stored);
            if (m.ACONVNAMES.contains(name))
                cells = MATDUZELT(name, cells);
        }
    }
    restoreRecord(t, remembered);
    return cells;
}

void APRODIZOLUSTUR::GETYMARROFRM(QList<int>& codes, QStringList& names, QList<int>& records)
{
    CRYPTDBSERVER& ref = *openedTables().OREFMAT;
    for (ref.goTop(); !ref.eof(); ref.skip(1)) {
        const QString name = withoutControlCharacters(ref.FIELDGET(kYmAdi).toString()).trimmed();
        if (name.isEmpty())
            continue;
        codes.append(ref.FIELDGET(kKod).toInt());
        names.append(name);
        records.append(ref.recNo());
    }
}

void APRODIZOLUSTUR::GETBMARROFRM(QStringList& names)
{
    CRYPTDBSERVER& ref = *openedTables().OREFMAT;
    for (int pos = kFirstNutrientField; pos <= ref.fieldCount(); ++pos)
        names.append(ref.fieldName(pos));
}

int APRODIZOLUSTUR::CHCKBMNAMES(const QStringList& fieldNames, const QString& name, int row)
{
    ProblemModel& m = model_;
    NameMatcher& matcher = matcher_ ? *matcher_ : NameMatcher::current();
    const NameMatchAnswer answer =
        matcher.match({owner_, QStringLiteral("Besin Maddelerini Eşleştir"), name, fieldNames, {}});

    const bool chosen = answer.result == NameMatchAnswer::Chosen && answer.selected >= 0 &&
                        answer.selected < fieldNames.size();
    if (answer.result == NameMatchAnswer::Skip) {
        m.ABMNAMES.removeAt(row);
        m.ABMGIR.removeAt(row);
        m.ABMUNITS.removeAt(row);
        bmRecords_.removeAt(row);
        m.LBMDEG = true;
        DELMATROW(m, row + 1);
        return NameMatchAnswer::Skip;
    }
    if (!chosen) {
        m.LBMDEG = false;
        m.LMATDEG = false;
        return NameMatchAnswer::Cancel;
    }
    const QString picked = fieldNames[answer.selected];
    m.ABMNAMES[row] = picked;
    m.ABMGIR[row].BMNAME = paddedToWidth(picked, 25);
    m.LBMDEG = true;
    return NameMatchAnswer::Chosen;
}

int APRODIZOLUSTUR::CHCKYMNAMES(const QStringList& names, const QList<int>& codes, const QString& name, int row)
{
    ProblemModel& m = model_;
    NameMatcher& matcher = matcher_ ? *matcher_ : NameMatcher::current();
    const NameMatchAnswer answer =
        matcher.match({owner_, QStringLiteral("Yem Maddelerini Eşleştir"), name, names, codes});

    const bool chosen =
        answer.result == NameMatchAnswer::Chosen && answer.selected >= 0 && answer.selected < names.size();
    if (answer.result == NameMatchAnswer::Skip) {
        m.AYMNAMES.removeAt(row);
        m.AYMGIR.removeAt(row);
        m.AYMSTOK.removeAt(row);
        ymColumns_.removeAt(row);
        m.LYMDEG = true;
        m.LYMSTOKDEG = true;
        DELMATCOL(m, row + 1);
        return NameMatchAnswer::Skip;
    }
    if (!chosen) {
        m.LYMDEG = false;
        m.LYMSTOKDEG = false;
        m.LMATDEG = false;
        return NameMatchAnswer::Cancel;
    }
    m.AYMNAMES[row] = names[answer.selected];
    m.AYMGIR[row].YMKOD = answer.selected < codes.size() ? codes[answer.selected] : 0;
    m.AYMGIR[row].YMNAME = paddedToWidth(names[answer.selected], 25);
    m.LYMDEG = true;
    return NameMatchAnswer::Chosen;
}

bool APRODIZOLUSTUR::OMATSATHES(const QString& name, int row)
{
    ProblemModel& m = model_;
    const RatioParts parts = ratioParts(name);
    const qsizetype a = m.ABMNAMES.indexOf(parts.numerator);
    const qsizetype b = m.ABMNAMES.indexOf(parts.denominator);
    if (a < 0 || b < 0 || parts.numerator.isEmpty() || parts.denominator.isEmpty())
        return false;
    QStringList cells = ratioRowCells(m.AMATRIS[a], m.AMATRIS[b]);
    cells.resize(m.AYMNAMES.size(), B11());
    m.AMATRIS[row] = cells;
    return true;
}

// --- look-ups ---------------------------------------------------------------------------------------

int APRODIZOLUSTUR::ORECNOSEEK(platform::DbfTable& table, int code)
{
    const int remembered = table.recNo();
    int found = 0;
    for (table.goTop(); !table.eof(); table.skip(1)) {
        if (table.fieldGet(kKod).toInt() == code) {
            found = table.recNo();
            break;
        }
    }
    restoreRecord(table, remembered);
    return found;
}

int APRODIZOLUSTUR::YMKODBUL(const QString& name)
{
    if (!RMDATAFOPEN())
        return 0;
    CRYPTDBSERVER& ref = *openedTables().OREFMAT;
    int code = 0;
    for (ref.goTop(); !ref.eof(); ref.skip(1)) {
        const QString stored = ref.FIELDGET(kYmAdi).toString().trimmed();
        if (!stored.isEmpty() && stored == name) {
            code = ref.FIELDGET(kKod).toInt();
            break;
        }
    }
    openedTables().OREFMAT.reset();
    return code;
}

int APRODIZOLUSTUR::BMKODBUL(const QString& name)
{
    if (!BMDATAFOPEN())
        return 0;
    DBSERVERR& desc = *openedTables().OBMDESC;
    int code = 0;
    for (desc.goTop(); !desc.eof(); desc.skip(1)) {
        const QString stored = desc.fieldGet(kAbrre).toString().trimmed();
        if (!stored.isEmpty() && stored == name) {
            code = desc.fieldGet(kKod).toInt();
            break;
        }
    }
    openedTables().OBMDESC.reset();
    return code;
}
