// Tests of the shell's dialog services: while installed, the solver gets ACTALERT as its progress
// dialog and the problem reader gets CB_HSEC as its matcher; afterwards the earlier services are back.
#include <gtest/gtest.h>

#include <QWidget>

#include "core/problem/name_matcher.h"
#include "core/solver/solver_progress.h"
#include "shell/dialogs/dialog_services.h"

namespace {
namespace dialogs_services_test {

namespace {

class FixedMatcher : public NameMatcher {
public:
    NameMatchAnswer match(const NameMatchRequest&) override { return {NameMatchAnswer::Skip, -1}; }
};

}  // namespace

TEST(DialogsServices, InstalledForTheirLifetimeAndRestoredAfterwards) {
    FixedMatcher earlierMatcher;
    ScopedNameMatcher earlier(&earlierMatcher);
    SolverUi* const earlierUi = &SolverUi::current();
    {
        ShellDialogServices services;
        EXPECT_EQ(&SolverUi::current(), &services.solverUi());
        EXPECT_EQ(&NameMatcher::current(), &services.matcher());

        QWidget owner;
        std::unique_ptr<SolverProgress> progress = SolverUi::current().createProgress(&owner);
        auto* alert = dynamic_cast<ActAlertProgress*>(progress.get());
        ASSERT_NE(alert, nullptr);
        ASSERT_NE(alert->dialog(), nullptr);
        EXPECT_EQ(alert->dialog()->parentWidget(), &owner);
        progress->close();
        EXPECT_TRUE(owner.findChildren<ACTALERT*>().isEmpty());
    }
    EXPECT_EQ(&SolverUi::current(), earlierUi);
    EXPECT_EQ(&NameMatcher::current(), &earlierMatcher);
}

}  // namespace dialogs_services_test
}  // namespace
