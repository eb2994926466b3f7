/*
 * Runs two modal dialogs over a problem they only read: one checks the members of a group, the
 * other picks two feedstuffs and their multipliers. In both, the constructor builds the controls
 * and POSTINIT turns groupFeedstuffs and the chosen matrix row into the rows of an ArrayServer,
 * which the grid then shows and changes. The flag changed_ records that the user altered
 * something. A kept change goes through DOKAYDET, which copies the answer out before closing the
 * server; a discarded one goes through DOIPTAL, which empties the answer. Matrix rows and
 * feedstuff positions count from 1, the lists holding them from 0.
 */
#include "editing/group_member_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/gui/number_field_typing.h"
#include "core/problem/group_combination_rows.h"
#include "core/problem/problem_model.h"
#include "core/text/messages.h"
#include "editing/check_list.h"
#include "platform/dialog_units.h"
#include "platform/grid/array_server.h"
#include "platform/message_service.h"

namespace {

const QString kMemberChk = QStringLiteral("CHK");
const QString kMemberNum = QStringLiteral("NUM");
const QString kFeedName = QStringLiteral("AYMNAME");
const QString kMemberCode = QStringLiteral("YMKOD");
const QString kPairName = QStringLiteral("INGNAME");
const QString kMultiplier = QStringLiteral("AGRKAT");
const QString kPosition = QStringLiteral("YMSIRA");
// Grid column numbers count from 1 in the order in which KOMB_BELIR_DLG::POSTINIT adds the
// columns: code 1, name 2, multiplier 3. Reordering the addDataColumn calls means changing these
// too, since CELLEDIT and EDITCHANGE choose their rule by them.
constexpr int kNameColumn = 2;
constexpr int kMultiplierColumn = 3;

const QString kMemberCaptionWarning = QStringLiteral("Uyarı...");

QFont memberCaptionFont() {
    QFont font(QStringLiteral("Arial"), 8);
    font.setBold(true);
    return font;
}

// The field order is also the order of the values in each row that GRUP_BELIR_DLG::POSTINIT
// appends: check, code text, name.
QList<platform::FieldSpec> memberFields() {
    return {{kMemberChk, QLatin1Char('L'), 1, 0}, {kMemberNum, QLatin1Char('C'), 3, 0}, {kFeedName, QLatin1Char('C'), 28, 0}};
}

// The pair rows carry, beside what they show, the feedstuff's position in the problem (its matrix
// column, 1-based; 0 for none): names may repeat, the position tells the feedstuffs apart.
QList<platform::FieldSpec> pairFields() {
    // memberPairRow fills its values in this order, and AKMBDATA hands them to the caller in the
    // same order. The position has no grid column, so it travels with the row unseen.
    return {{kMemberCode, QLatin1Char('N'), 3, 0},
            {kPairName, QLatin1Char('C'), 40, 0},
            {kMultiplier, QLatin1Char('C'), 5, 0},
            {kPosition, QLatin1Char('N'), 3, 0}};
}

// An empty name or multiplier is stored as spaces, not as an empty string, so whoever tests these
// cells must trim first, as rowComplete does. Position 0 marks a row without a feedstuff.
platform::ArrayServer::Row memberPairRow(int position, int code, const QString& name, const QString& multiplier) {
    return {code, name.isEmpty() ? QString(30, QLatin1Char(' ')) : name.leftJustified(40),
            multiplier.isEmpty() ? QString(5, QLatin1Char(' ')) : multiplier, position};
}

}  // namespace

// The name list sets the length, so entry i stays matrix column i + 1 even when the feedstuff
// table is shorter.
QList<GroupFeedstuff> groupFeedstuffs(const ProblemModel& m) {
    QList<GroupFeedstuff> list;
    list.reserve(m.AYMNAMES.size());
    for (qsizetype i = 0; i < m.AYMNAMES.size(); ++i) {
        // The feedstuff table is in matrix-column order whenever these dialogs open.
        Q_ASSERT(i >= m.AYMGIR.size() || m.AYMGIR.at(i).YMNAME.trimmed() == m.AYMNAMES.at(i));
        // A name beyond the end of the feedstuff table is still listed, with code 0.
        list.append({i < m.AYMGIR.size() ? m.AYMGIR.at(i).YMKOD : 0, m.AYMNAMES.at(i)});
    }
    return list;
}

QString groupTooFewMessage() {
    return QStringLiteral("En az iki yem maddesi bir gurup olabilir!\r\n\r\nYada Çıkış için <İptal>'i tuşlayınız...");
}

QString combinationStepsText() {
    // The lines are joined by CR LF with none after the last, so the label gets exactly six lines.
    return QStringList{
        QStringLiteral("  1.- Kombine edilecek iki yem maddesi, satırlar tıklanarak seçilir."),
        QStringLiteral("  2.- Her yem maddesine istenen kat verilir. 2 Arpa, 3 Mısır gibi."),
        QStringLiteral("  3.- Tamam butonu tıklanarak Uygulama penceresine geçilir."),
        QStringLiteral("  4.- Burada Kombinasyon ismi verilir ve Tamam tıklanır"),
        QStringLiteral("  5.- ilk çözümde sonuçları (pencere veya raporda) incelenir."),
        QStringLiteral("  6.- Çözümsüzlük varsa katlar değiştirilerek yeniden denenir."),
    }
        .join(QStringLiteral("\r\n"));
}

QString pairMissingMessage(int row, bool multiplier) {
    return QString::number(row) +
           (multiplier ? QStringLiteral(". Yem maddesi Kat'ı girilmedi!") : QStringLiteral(". Yem maddesi seçimi Yapılmadı!")) +
           QStringLiteral("\r\n\r\nYada Çıkış için <İptal>'i tuşlayınız...");
}

// ---- GRUP_BELIR_DLG -----------------------------------------------------------------------------

GRUP_BELIR_DLG::GRUP_BELIR_DLG(const ProblemModel& problem, QWidget* owner, std::nullptr_t, std::nullptr_t,
                               int matrixRow)
    : QDialog(owner), problem_(problem), matrixRow_(matrixRow) {
    setObjectName(QStringLiteral("GRUP_BELIR_DLG"));
    setWindowTitle(GRUPBELIRCAPTION);
    setWindowIcon(HAVUCH().icon());
    setModal(true);
    const platform::DialogUnits du;

    grid_ = new GRPBELIRLE_BBROWSER(this, this);
    grid_->setObjectName(QStringLiteral("BROWSER"));
    grid_->setMinimumSize(du.size(168, 163));
    const OkCancelButtons pair = okCancelButtons(this, du.size(24, 22));
    save_ = pair.ok;
    save_->setObjectName(QStringLiteral("PBKAYDET"));
    save_->setToolTip(QStringLiteral("Kaydet"));
    cancel_ = pair.cancel;
    connect(save_, &QPushButton::clicked, this, [this] { PBKAYDET(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { PBIPTAL(); });
    note_ = new QLabel(GRUPBELIRNOTE, this);
    note_->setObjectName(QStringLiteral("FT_ACIKLAMA"));
    note_->setAlignment(Qt::AlignCenter);

    auto* buttons = new QVBoxLayout;
    buttons->addSpacing(du.y(69));
    buttons->setSpacing(du.y(3));
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(du.x(4), du.y(3), du.x(4), du.y(4));
    layout->setHorizontalSpacing(du.x(4));
    layout->addWidget(grid_, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(note_, 1, 0);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(0, 1);
    resize(du.size(204, 193).expandedTo(sizeHint()));

    // Comes last because it needs grid_ and moves the focus to it. The problem is held by
    // reference and must outlive the dialog.
    POSTINIT();
}

void GRUP_BELIR_DLG::USE(std::unique_ptr<platform::ArrayServer> server) { grid_->use(std::move(server)); }

void GRUP_BELIR_DLG::POSTINIT() {
    QList<platform::ArrayServer::Row> rows;
    for (const GroupFeedstuff& f : groupFeedstuffs(problem_))
        rows.append({false, QString::number(f.code).rightJustified(3), f.name});
    USE(std::make_unique<platform::ArrayServer>(memberFields(), rows));
    if (grid_->server()) {
        // Cells are not edited in place here: a check is flipped through CHKSELECT, which the
        // space key is bound to below.
        grid_->setGridEditable(false);
        grid_->setAutoEdit(false);
        grid_->setFrozenColumns(2);
        setCheckListColumns(*grid_,
                            {{kMemberChk, QStringLiteral("Seç"), platform::GridAlign::Center},
                             {kMemberNum, QStringLiteral("Kod"), platform::GridAlign::Right},
                             {kFeedName, QStringLiteral("Yem Maddesi Adı"), platform::GridAlign::Left}},
                            memberFields(), false);
        grid_->setCaptionFont(memberCaptionFont());
        grid_->bindKey(Qt::Key_Space, [this] { CHKSELECT(); });
    }
    // Must follow USE, since the checks are written into the server's records.
    GSELECTED(matrixRow_);
    grid_->setCurrentColumnNo(3);
    grid_->refresh();
    grid_->setFocus();
}

// Checks the records that the matrix row names as members. Row 5 reads matrix entry 4; a row below
// 1 or beyond the matrix leaves the list unchecked, as for a new group.
void GRUP_BELIR_DLG::GSELECTED(int matrixRow) {
    const QList<QStringList>& matrix = problem_.AMATRIS;
    platform::ArrayServer* server = grid_->server();
    if (!server || matrix.isEmpty() || matrixRow < 1 || matrixRow > matrix.size()) return;
    // Grid and server are both held still while the checks are written, and released in the
    // reverse order at the end. An early return placed between the two would leave them suspended.
    grid_->suspendUpdate();
    server->suspendNotifications();
    const int chk = server->fieldPos(kMemberChk);
    for (const int member : groupMembersOfRow(matrix.at(matrixRow - 1)))
        if (member <= server->recCount()) server->putValue(member, chk, true);
    changed_ = false;  // the pre-check is no change
    server->goTop();
    server->resumeNotifications();
    grid_->restoreUpdate();
}

// Flips the check of the current record. Flipping the same record twice restores the old checks
// but still counts as a change, because changed_ is not compared with the starting state.
void GRUP_BELIR_DLG::CHKSELECT() {
    platform::ArrayServer* server = grid_->server();
    if (!server || !grid_->isActive() || server->eof()) return;
    server->fieldPut(kMemberChk, !server->fieldGet(kMemberChk).toBool());
    server->notify(10);
    changed_ = true;
}

int GRUP_BELIR_DLG::GETTOTSELNO() const {
    const platform::ArrayServer* server = grid_->server();
    if (!server) return 0;
    const int chk = server->fieldPos(kMemberChk);
    int count = 0;
    // Reads by record number, so counting does not move the current row the user stands on.
    for (int rec = 1; rec <= server->recCount(); ++rec)
        if (server->value(rec, chk).toBool()) ++count;
    return count;
}

// Saving needs at least two checked rows, even when nothing was changed. An unchanged selection is
// accepted but goes through DOIPTAL, so the caller finds RESULT 0 and an empty ANSELECTED and must
// not take Accepted alone as a new selection.
void GRUP_BELIR_DLG::PBKAYDET() {
    if (GETTOTSELNO() < 2) {
        UYARI(this, kMemberCaptionWarning, groupTooFewMessage());
        grid_->setFocus();
        return;
    }
    if (changed_)
        DOKAYDET();
    else
        DOIPTAL();
    done(QDialog::Accepted);
}

// Collects the checked record numbers while the server is still open. Checks on records 2 and 5
// give the list 2, 5, which are also their matrix columns.
void GRUP_BELIR_DLG::DOKAYDET() {
    selected_.clear();
    if (platform::ArrayServer* server = grid_->server()) {
        const int chk = server->fieldPos(kMemberChk);
        for (int rec = 1; rec <= server->recCount(); ++rec)
            if (server->value(rec, chk).toBool()) selected_.append(rec);
    }
    result_ = 1;
    closeServer();
}

void GRUP_BELIR_DLG::DOIPTAL() {
    result_ = 0;
    selected_.clear();
    closeServer();
}

void GRUP_BELIR_DLG::closeServer() {
    if (platform::ArrayServer* server = grid_->server()) server->close();
}

// Asks only when there is something worth keeping: a changed selection of two or more. With one
// row checked, or none, the change is dropped without a question. Save returns before DOIPTAL,
// which would otherwise wipe the answer just collected.
bool GRUP_BELIR_DLG::SONKONT() {
    if (changed_ && GETTOTSELNO() >= 2) {
        switch (platform::askCloseQuestion(this, kMemberCaptionWarning, GRUPSONKONTQUESTION)) {
        case platform::CloseAnswer::Save: DOKAYDET(); return true;
        case platform::CloseAnswer::DontSave: break;
        case platform::CloseAnswer::Stay: return false;
        }
    }
    DOIPTAL();
    return true;
}

void GRUP_BELIR_DLG::PBIPTAL() {
    if (!SONKONT()) return;
    // Calls done and not reject, because reject is overridden to call PBIPTAL and would come back
    // here without end.
    done(QDialog::Rejected);
}

// ---- _KOMB_BELIR_DLG / KOMB_BELIR_DLG -----------------------------------------------------------

_KOMB_BELIR_DLG::_KOMB_BELIR_DLG(QWidget* owner, std::nullptr_t, std::nullptr_t, GIRDEGOwner* gridOwner)
    : QDialog(owner) {
    // Only builds the form: the buttons stay unconnected and the grid without rows until the
    // derived constructor has run.
    setObjectName(QStringLiteral("KOMB_BELIR_DLG"));
    setWindowTitle(KOMBBELIRCAPTION);
    setWindowIcon(CPKAR().icon());
    setModal(true);
    const platform::DialogUnits du;

    grid_ = new YK_DLG_BBROWSER(this, gridOwner);
    grid_->setObjectName(QStringLiteral("BROWSER"));
    grid_->setMinimumSize(du.size(208, 37));
    stepsTitle_ = new QLabel(QStringLiteral("Uygulama:"), this);
    stepsTitle_->setObjectName(QStringLiteral("FT_ACIKBASLIK"));
    stepsTitle_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 9));
    steps_ = new QLabel(this);
    steps_->setObjectName(QStringLiteral("FT_ACIKLAMA"));
    steps_->setAutoFillBackground(true);
    QPalette palette = steps_->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 225));
    steps_->setPalette(palette);
    steps_->setMinimumSize(du.size(208, 59));
    steps_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note_ = new QLabel(KOMBNOTE, this);
    note_->setObjectName(QStringLiteral("FIXEDTEXT2"));
    note_->setAlignment(Qt::AlignCenter);
    const OkCancelButtons pair = okCancelButtons(this, du.size(24, 22));
    ok_ = pair.ok;
    cancel_ = pair.cancel;

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addSpacing(du.x(4));
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(du.x(8), du.y(7), du.x(8), du.y(6));
    layout->setSpacing(du.y(4));
    layout->addWidget(grid_);
    layout->addWidget(stepsTitle_, 0, Qt::AlignHCenter);
    layout->addWidget(steps_);
    layout->addWidget(note_);
    layout->addLayout(buttons);
    // The fixed size is a lower bound; larger fonts or longer texts make the layout's own hint
    // win.
    resize(du.size(226, 174).expandedTo(sizeHint()));
}

KOMB_BELIR_DLG::KOMB_BELIR_DLG(const ProblemModel& problem, QWidget* owner, std::nullptr_t controlId,
                               std::nullptr_t server, int matrixRow, const QString& stepsText)
    : _KOMB_BELIR_DLG(owner, controlId, server, this), problem_(problem), matrixRow_(matrixRow), stepsText_(stepsText) {
    connect(ok_, &QPushButton::clicked, this, [this] { PBTAMAM(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { PBIPTAL(); });
    // Both lists are filled before POSTINIT, which looks the pre-filled pair up in them. They run
    // in parallel: names_ and codes_ at index i belong to matrix column i + 1.
    for (const GroupFeedstuff& f : groupFeedstuffs(problem_)) {
        names_.append(f.name);
        codes_.append(f.code);
    }
    POSTINIT();
}

void KOMB_BELIR_DLG::USE(std::unique_ptr<platform::ArrayServer> server) { grid_->use(std::move(server)); }

void KOMB_BELIR_DLG::POSTINIT() {
    steps_->setText(stepsText_);
    // The steps stand whole on their lines: the text's place is at least as wide as its longest line,
    // and the dialog's layout grows around it.
    steps_->setMinimumSize(steps_->minimumSize().expandedTo(steps_->sizeHint()));
    // Two blank rows are the starting point, and they stay when the matrix row is out of range,
    // holds no pair, or names a feedstuff beyond the name list.
    QList<platform::ArrayServer::Row> rows{memberPairRow(0, 0, {}, {}), memberPairRow(0, 0, {}, {})};
    const QList<QStringList>& matrix = problem_.AMATRIS;
    if (matrixRow_ >= 1 && matrixRow_ <= matrix.size()) {
        if (const auto pair = combinationPairOfRow(matrix.at(matrixRow_ - 1));
            pair && pair->first <= names_.size() && pair->second <= names_.size()) {
            // Position 3 takes entry 2 of both lists. A multiplier from the matrix that
            // typedMultiplier does not accept is shown blank, so the user has to enter one before
            // the pair counts as complete.
            rows[0] = memberPairRow(pair->first, codes_.at(pair->first - 1), names_.at(pair->first - 1),
                              typedMultiplier(pair->firstMultiplier).value_or(QString()));
            rows[1] = memberPairRow(pair->second, codes_.at(pair->second - 1), names_.at(pair->second - 1),
                              typedMultiplier(pair->secondMultiplier).value_or(QString()));
        }
    }
    USE(std::make_unique<platform::ArrayServer>(pairFields(), rows));
    if (!grid_->server()) {
        // The closing waits for the event loop because this runs inside the constructor, before
        // the caller can have opened the dialog; calling done at once would have no running dialog
        // to end.
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
        return;
    }
    grid_->setFrozenColumns(1);
    grid_->setGridEditable(true);
    grid_->setAutoEdit(true);
    grid_->setCaptionFont(memberCaptionFont());
    platform::GridDataColumn* code = grid_->addDataColumn(kMemberCode, QStringLiteral("Kod"));
    code->selectable = false;
    code->editable = false;
    code->bold = true;
    platform::GridDataColumn* name = grid_->addDataColumn(kPairName, QStringLiteral("Yem Maddesi Adı"));
    name->editable = true;
    name->alignment = platform::GridAlign::Left;
    name->comboItems = names_;
    // Finds the list entry by position and not by name, so the second of two feedstuffs with one
    // name is preselected correctly. Position 3 gives entry 2; a blank row gives -1, which is no
    // entry.
    name->comboEntry = [](const platform::ArrayServer& s, int recNo) { return s.value(recNo, kPosition).toInt() - 1; };
    platform::GridDataColumn* multiplier = grid_->addDataColumn(kMultiplier, QStringLiteral("Kat"));
    multiplier->editable = true;
    multiplier->alignment = platform::GridAlign::Right;
    grid_->applyColumnSettings();
    grid_->fitColumns();
    grid_->setCellEditHandler([this](platform::GridCellEdit& edit) { return CELLEDIT(edit); });
    grid_->setEditChangeHandler([this](platform::GridEditChange& change) { EDITCHANGE(change); });
    grid_->setCurrentColumnNo(kNameColumn);
    grid_->refresh();
    grid_->setFocus();
}

// Judges a cell before it is stored, where false refuses the new value, and commits the server
// after it is stored. Assigning edit.text changes what the cell receives.
bool KOMB_BELIR_DLG::CELLEDIT(platform::GridCellEdit& edit) {
    platform::ArrayServer* server = grid_->server();
    if (!server) return true;
    if (edit.mode == platform::GridCellEdit::AfterStore) {
        server->commit();
        return true;
    }
    if (edit.mode != platform::GridCellEdit::BeforeStore) return true;
    if (edit.column == kNameColumn) {
        // The feedstuff is the entry chosen in the drop-down list, not the first of its name: two
        // feedstuffs of the problem may bear one name.
        auto* combo = qobject_cast<QComboBox*>(edit.editor);
        // Without a combo box as editor the name is all there is to go by, and the first feedstuff
        // bearing it is taken.
        const int index = combo ? combo->currentIndex() : int(names_.indexOf(edit.text.trimmed()));
        const int position = server->value(edit.recNo, kPosition).toInt();
        // Choosing the entry the row already has is no change: position 3 with index 2 ends here.
        // So does leaving a blank row's editor untouched, which must not be refused as an unknown
        // feedstuff.
        if (index + 1 == position || (position == 0 && !edit.valueChanged())) return true;
        if (index < 0 || index >= names_.size()) return false;  // only feedstuffs of the problem
        const int other = edit.recNo == 1 ? 2 : 1;
        // With position 5 in the other row, choosing index 4 is refused; a namesake at index 6 is
        // allowed.
        if (server->value(other, kPosition).toInt() == index + 1) {
            grid_->setFocus();
            return false;  // the same feedstuff twice: the choice is undone without a word
        }
        edit.text = names_.at(index).leftJustified(40);
        // Code and position are written together with the name. The duplicate test, the
        // preselected entry and the answer all rely on the position matching the name shown.
        server->putValue(edit.recNo, server->fieldPos(kMemberCode), codes_.at(index));
        server->putValue(edit.recNo, server->fieldPos(kPosition), index + 1);
        changed_ = true;
        return true;
    }
    if (!edit.valueChanged()) return true;
    if (edit.column == kMultiplierColumn) {
        const std::optional<QString> kept = typedMultiplier(edit.text);
        if (!kept) {
            // Keeps the refused text through the message box, for reopenMultiplier to put back
            // afterwards.
            const QString typed = edit.text;
            UYARI(this, kMemberCaptionWarning, MULTIPLIERMESSAGE);
            reopenMultiplier(edit.recNo, typed);
            return false;
        }
        // The cell receives the text typedMultiplier returns, which need not be what was typed.
        edit.text = *kept;
        changed_ = true;
    }
    return true;
}

void KOMB_BELIR_DLG::reopenMultiplier(int recNo, const QString& typed) {
    // The refused text goes back into a fresh editor of the same cell, so the user can mend it.
    QTimer::singleShot(0, this, [this, recNo, typed] {
        platform::ArrayServer* server = grid_->server();
        // The dialog may have been closed between the refusal and this call.
        if (!server || !isVisible()) return;
        server->goTo(recNo);
        grid_->setCurrentColumnNo(kMultiplierColumn);
        grid_->setFocus();
        grid_->edit(grid_->currentIndex());
        if (QLineEdit* editor = grid_->cellEditor()) {
            editor->setText(typed);
            editor->selectAll();
        }
    });
}

void KOMB_BELIR_DLG::EDITCHANGE(platform::GridEditChange& change) {
    if (!grid_->server()) return;
    // The multiplier is a whole number: any key but a digit sounds the tone and is not shown.
    if (change.column() == kMultiplierColumn) {
        // Typing 1a2 leaves 12. The text is rewritten only when the filter removed something.
        const QString kept = filterTypedText(change.text(), wholeNumberCharacters);
        if (kept != change.text()) change.rewrite(kept);
    }
    // A change counts from the first keystroke, before CELLEDIT has seen the value.
    if (change.edited()) changed_ = true;
}

// Tells whether a row has both its feedstuff and its multiplier. The optional flag is set only
// when the feedstuff is there and the multiplier is not, so for an entirely blank row the
// feedstuff is asked for first.
bool KOMB_BELIR_DLG::rowComplete(int recNo, bool* missingMultiplier) const {
    const platform::ArrayServer* server = grid_->server();
    const bool hasName = server && !server->value(recNo, kPairName).toString().trimmed().isEmpty();
    const bool hasMultiplier = server && !server->value(recNo, kMultiplier).toString().trimmed().isEmpty();
    if (missingMultiplier) *missingMultiplier = hasName && !hasMultiplier;
    return hasName && hasMultiplier;
}

void KOMB_BELIR_DLG::PBTAMAM() {
    platform::ArrayServer* server = grid_->server();
    if (!server) {
        done(QDialog::Rejected);
        return;
    }
    server->commit();
    // Stops at the first incomplete row. If row 2 has a feedstuff but no multiplier, the message
    // names row 2 and the cursor lands in its multiplier column.
    for (int rec = 1; rec <= 2; ++rec) {
        bool missingMultiplier = false;
        if (rowComplete(rec, &missingMultiplier)) continue;
        UYARI(this, kMemberCaptionWarning, pairMissingMessage(rec, missingMultiplier));
        server->goTo(rec);
        grid_->setCurrentColumnNo(missingMultiplier ? kMultiplierColumn : kNameColumn);
        grid_->setFocus();
        return;
    }
    // An unchanged pair is accepted with RESULT still 0 and AKMBDATA empty.
    if (changed_) DOKAYDET();
    done(QDialog::Accepted);
}

void KOMB_BELIR_DLG::DOKAYDET() {
    result_ = 1;
    pair_.clear();
    if (platform::ArrayServer* server = grid_->server()) {
        // The rows are copied out before the server closes.
        pair_ = server->rows();
        closeServer();
    }
}

void KOMB_BELIR_DLG::DOIPTAL() {
    result_ = 0;
    pair_.clear();
    changed_ = false;
    closeServer();
}

void KOMB_BELIR_DLG::closeServer() {
    if (platform::ArrayServer* server = grid_->server()) server->close();
}

// Commits first, then reads the rows. An incomplete pair is discarded without a question, a
// complete unchanged one closes at once, and only a complete changed one is asked about. Declining
// to save falls through to DOIPTAL.
bool KOMB_BELIR_DLG::SONKONT() {
    if (platform::ArrayServer* server = grid_->server()) server->commit();
    if (rowComplete(1) && rowComplete(2)) {
        if (!changed_) return true;
        switch (platform::askCloseQuestion(this, kMemberCaptionWarning, KOMBSONKONTQUESTION)) {
        case platform::CloseAnswer::Save: DOKAYDET(); return true;
        case platform::CloseAnswer::DontSave: break;
        case platform::CloseAnswer::Stay: return false;
        }
    }
    DOIPTAL();
    return true;
}

void KOMB_BELIR_DLG::PBIPTAL() {
    if (!SONKONT()) return;
    // As in the group dialog, reject would lead back into PBIPTAL.
    done(QDialog::Rejected);
}
