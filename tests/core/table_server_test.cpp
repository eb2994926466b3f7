// DBSERVERR: opening modes and the append retry timeline under a driven clock.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "core/tables/table_server.h"
#include "platform/message_service.h"
#include "tests/common/test_support.h"

namespace {
namespace table_server_test {

namespace {

// A clock that tests drive: sleeping moves time forward and runs a hook.
class DrivenClock : public AppendRetryClock {
public:
    // The clock installs itself for as long as it lives and withdraws in the destructor, so no
    // later test is left with a pointer to a destroyed object.
    DrivenClock() { install(this); }
    ~DrivenClock() override { install(nullptr); }
    qint64 elapsedMs() override { return now; }
    // Nothing really waits here. Time moves before the hook runs, so the hook sees the moment at
    // which the sleep ends and can free a lock before the caller goes on.
    void sleepMs(int ms) override {
        now += ms;
        ++sleeps;
        if (onSleep) onSleep(now);
    }
    qint64 now = 1000000;  // any starting point
    int sleeps = 0;
    std::function<void(qint64)> onSleep;
};

// Records the moment of every box.
class TimedMessages : public testsupport::RecordedMessages {
public:
    explicit TimedMessages(DrivenClock& clock) : clock_(clock) {}
    // The moment is taken before the scripted answer is given, relative to `start`. A test must
    // therefore set `start` just before the call it measures, or the list holds the clock's
    // absolute values.
    int show(const platform::MessageBoxRequest& request) override {
        at.append(clock_.now - start);
        return ScriptedMessageService::show(request);
    }
    QList<qint64> at;
    qint64 start = 0;

private:
    // Held by reference, so the clock has to be declared before the messages and outlive them.
    DrivenClock& clock_;
};

class TableServerTest : public ::testing::Test {
protected:
    // Leaves one record in the table, which is why a first append lands on record 2.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("PROBLEM.PKD");
        ASSERT_TRUE(platform::DbfTable::create(path, {{"YMADI", 'C', 25, 0}, {"YMKOD", 'N', 3, 0}}));
        platform::DbfTable t;
        ASSERT_TRUE(t.open(path));
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.fieldPut("YMADI", "MISIR"));
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(TableServerTest, OpensWithTheRequestedModesAndReportsFailureInItsStatus) {
    DBSERVERR shared(path, true, false, "DBFCDX");
    EXPECT_FALSE(shared.status());
    EXPECT_TRUE(shared.isShared());
    EXPECT_EQ(shared.driver(), "DBFCDX");
    EXPECT_EQ(shared.fieldGet("YMADI").toString().trimmed(), "MISIR");
    DBSERVERR second(path, true, true);
    EXPECT_FALSE(second.status());
    EXPECT_TRUE(second.isReadOnly());
    // The two opens above are still alive in this scope, and they are what makes the exclusive
    // open fail with Locked.
    DBSERVERR exclusive(path, false, false);
    EXPECT_TRUE(bool(exclusive.status()));
    EXPECT_EQ(exclusive.status().code, platform::DbfError::Locked);
    DBSERVERR missing(dir.filePath("YOK.DBF"), false, false);
    EXPECT_EQ(missing.status().code, platform::DbfError::NotFound);
    EXPECT_FALSE(missing.isOpen());
}

TEST_F(TableServerTest, AppendThatSucceedsAtOnceShowsNothing) {
    DrivenClock clock;
    TimedMessages messages(clock);
    DBSERVERR server(path, true, false);
    ASSERT_TRUE(server.APPEND());
    EXPECT_EQ(server.recNo(), 2);
    EXPECT_EQ(server.recCount(), 2);
    // No sleep at all shows that the first attempt comes before any waiting.
    EXPECT_EQ(clock.sleeps, 0);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TableServerTest, RetryTimelineWhileAnotherOpenHoldsTheLock) {
    struct Case {
        const char* what;
        qint64 releaseAt;      // elapsed ms at which the other open lets go; -1 never
        QList<int> answers;    // answers to the boxes, in order
        bool appended;
        QList<qint64> boxesAt;  // elapsed ms of each box
    };
    // The limit itself still counts as in time: a release at 5000 appends without a box, and the
    // first box comes at 5100. After a Retry the next box is 100 ms later, so a release at 5150 is
    // reached before a second box at 5200 could appear.
    const QList<Case> cases = {
        {"released before the limit", 3000, {}, true, {}},
        {"released exactly at the limit", 5000, {}, true, {}},
        {"cancel at the first box", -1, {platform::mb::IdCancel}, false, {5100}},
        {"each retry buys one attempt", -1, {platform::mb::IdRetry, platform::mb::IdRetry, platform::mb::IdCancel}, false,
         {5100, 5200, 5300}},
        {"retry, then the lock goes", 5150, {platform::mb::IdRetry}, true, {5100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrivenClock clock;
        TimedMessages messages(clock);
        for (int answer : c.answers) messages.answer(answer);
        platform::DbfTable other;
        ASSERT_TRUE(other.open(path, platform::DbfShare::Shared));
        // The other open is shared, so the server can still open the table; it is the file lock
        // that holds up the append.
        ASSERT_TRUE(other.lockFile());
        // Runs after each sleep. Until `start` is set below, the elapsed time would come out above
        // 1,000,000 ms, so a sleep during the opening would free the lock too early.
        clock.onSleep = [&](qint64 now) {
            if (c.releaseAt >= 0 && now - messages.start >= c.releaseAt) other.unlockFile();
        };
        DBSERVERR server(path, true, false);
        ASSERT_TRUE(server.goTop());
        // Read anew for each case because the cases share one table and successful appends add up:
        // 1, 2, 3, 3, 3 before the five cases.
        const int countBefore = server.recCount();
        messages.start = clock.now;
        EXPECT_EQ(server.APPEND(), c.appended);
        EXPECT_EQ(messages.at, c.boxesAt);
        EXPECT_EQ(server.recCount(), countBefore + (c.appended ? 1 : 0));
        // A failed append must leave the server on record 1, where goTop put it.
        EXPECT_EQ(server.recNo(), c.appended ? countBefore + 1 : 1);
        for (const platform::MessageBoxRequest& box : messages.shown) {
            EXPECT_EQ(box.owner, nullptr);
            EXPECT_EQ(box.caption, "PROBLEM.PKD");
            EXPECT_EQ(box.kind, 21);
            EXPECT_TRUE(box.text.startsWith(QString::fromUtf8("Kayıt Ekleme:\r\n\r\nHata: Kilit\r\n")));
            EXPECT_TRUE(box.text.contains("PROBLEM.PKD"));
        }
        // In the cases that end in Cancel the lock is still held here, and it must be gone before
        // the next case.
        other.close();
        server.close();
    }
}

TEST_F(TableServerTest, BoxTextWithAndWithoutStatus) {
    // An empty status puts a question mark where the error lines would stand.
    EXPECT_EQ(appendRetryText({}), QString::fromUtf8("Kayıt Ekleme:\r\n\r\n?"));
    const platform::DbfStatus status{platform::DbfError::Io, "Dosya hatası", "X.DBF: disk dolu"};
    EXPECT_EQ(appendRetryText(status), QString::fromUtf8("Kayıt Ekleme:\r\n\r\nHata: Dosya hatası\r\nX.DBF: disk dolu"));
}

}  // namespace

}  // namespace table_server_test
}  // namespace
