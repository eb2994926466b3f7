#include "multimix/nutrient_commands.h"

#include "core/gui/icons.h"
#include "core/gui/menu_windows.h"
#include "core/problem/model_services.h"
#include "core/problem/problem_model.h"
#include "core/set/active_formula.h"
#include "core/set/multimix_state.h"
#include "core/tables/table_openers.h"
#include "core/tables/table_server.h"
#include "core/text/messages.h"
#include "multimix/group_dialogs.h"
#include "platform/grid/array_server.h"
#include "platform/message_service.h"

namespace multimix {

namespace {

const QString kWarning = QStringLiteral("Uyarı...");

// Whether `rows` begins with the rows of `before`, row by row the same code and name.
bool sameLeadingRows(const QList<BMGIRROW>& rows, const QList<BMGIRROW>& before) {
    if (rows.size() < before.size()) return false;
    for (qsizetype i = 0; i < before.size(); ++i)
        if (rows.at(i).BMKOD != before.at(i).BMKOD || rows.at(i).BMNAME.trimmed() != before.at(i).BMNAME.trimmed()) return false;
    return true;
}

}  // namespace

NutrientGridRules nutrientGridRules() {
    NutrientGridRules rules;
    rules.limitIcons = false;
    rules.crossLimitChecks = false;
    rules.ratiosOfEveryRow = true;
    return rules;
}

NutrientCommands::NutrientCommands(MultiMixState& set, ProblemModel& working, NutrientGrid& grid, AddDialog addDialog)
    : set_(set), working_(working), grid_(grid), addDialog_(std::move(addDialog)) {}

void NutrientCommands::install(gui::MenuChildWindow& window) {
    grid_.setRules(nutrientGridRules());
    grid_.setGroupDialog([this](QWidget* owner, const QVariantList& parameters) -> std::unique_ptr<::GRP_KMB_WIND> {
        return std::make_unique<MM_GRP_KMB_WIND>(working_, owner, nullptr, nullptr, parameters);
    });
    grid_.setContributionLook({8, CPKAR().icon()});
    grid_.installCommands(window);
    const auto rowCommand = [this, &window](const char* name, std::function<void()> command) {
        window.setCommandHandler(QString::fromLatin1(name), [this, command] {
            if (before_) before_();
            command();
        });
    };
    rowCommand("PBSIL", [this] { grid_.PBSIL(); });
    rowCommand("BMOEKLE", [this] { ratioRowAdded_ = grid_.BMOEKLE(); });
    rowCommand("GRPKOMEKLE", [this] { grid_.GRPKOMEKLE(); });
    rowCommand("GRPKOMDEG", [this] { grid_.GRPKOMDEG(); });
    rowCommand("BESMADEKLE", [this] { BESMADEKLE(); });
    rowCommand("SINBMSIL", [this] { SINBMSIL(); });
    if (working_.ABMDESC.isEmpty()) GETBMDESC(working_);
}

void NutrientCommands::GETBMDESC(ProblemModel& working) {
    if (!BMDATAFOPEN()) return;
    loadNutrientDecimals(working, *openedTables().OBMDESC);
    openedTables().OBMDESC.reset();
}

void NutrientCommands::GETAOFDECS() {
    if (working_.ABMDESC.isEmpty()) GETBMDESC(working_);
    grid_.GETAOFDECS();
}

void NutrientCommands::BESMADEKLE() {
    platform::ArrayServer* s = grid_.grid()->server();
    if (!s) return;
    // The dialog adds to ABMGIR: it takes what the grid shows first.
    grid_.TRICKSERVER();
    grid_.writeBack();
    const QList<BMGIRROW> before = working_.ABMGIR;
    if (addDialog_(working_, grid_.owner().gridWindow()) != 1) return;
    bool failed = false;
    int added = 0;
    if (sameLeadingRows(working_.ABMGIR, before)) {
        added = grid_.appendAddedNutrients(&failed);
    } else {
        // The dialog changed rows the grid already had: the grid shows the working tables anew.
        grid_.build();
        grid_.rowsChanged();
        added = 1;
    }
    if (added > 0) grid_.owner().GIRDEG(true);
    if (failed)
        ERRMESS(grid_.owner().gridWindow(), QStringLiteral("Hata..."),
                QStringLiteral("Besin maddeleri tabloya eklenemedi! Eklenemeyen besin maddeleri çıkarıldı."));
}

void NutrientCommands::SINBMSIL() {
    platform::ArrayServer* s = grid_.grid()->server();
    if (!s || s->recCount() == 0) return;
    QWidget* owner = grid_.owner().gridWindow();
    const QStringList candidates = grid_.rows().unlimitedNutrients();
    if (candidates.isEmpty()) {
        platform::MessageService::current().show({owner, kWarning,
                                                  QStringLiteral("Geçerli, sınır verilmemiş besin maddesi bulunmuyor!"),
                                                  platform::mb::Ok | platform::mb::IconInformation});
        return;
    }
    if (platform::MessageService::current().show({owner, kWarning, QStringLiteral("Sınır verilmemiş besin maddeleri silin mi?"),
                                                  platform::mb::YesNo | platform::mb::IconQuestion}) != platform::mb::IdYes)
        return;
    const int rec = s->recNo();
    grid_.changingRows([&] {
        NutrientRows rows = grid_.rows();
        for (const QString& name : candidates) {
            // A nutrient that a ratio row with a limit still uses stays.
            if (rows.DELLORANASWELL2(name) > 0) continue;
            const qsizetype p = working_.ABMNAMES.indexOf(name);
            if (p >= 0) rows.deleteRecord(int(p) + 1);
        }
        grid_.rowsChanged();
        grid_.owner().BASDURUM();
        grid_.MATYAZVDCLOSE();
        return rec;
    });
}

}  // namespace multimix
