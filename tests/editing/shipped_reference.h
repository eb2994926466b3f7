#pragma once
// A temporary user root holding the reference tables as the program ships them (PVNREFMAT.DBF
// enciphered as the start-up leaves it, PVNBMDESC.DBF), for the tests of the add dialogs.
#include <QFile>
#include <QString>

#include "core/crypt_server.h"
#include "core/program_state.h"
#include "tests/common/temp_user_root.h"

namespace editingtests {

class ShippedReferenceTest : public testsupport::TempUserRootTest {
protected:
    void SetUp() override {
        testsupport::TempUserRootTest::SetUp();
        for (const char* table : {"PVNREFMAT.DBF", "PVNBMDESC.DBF"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(FEEDSUITE_DEFAULT_DATA_DIR "/") + QLatin1String(table), rootFile(table)));
        REFMATCRYPT();
    }

    QString rootFile(const char* name) const { return programState().CUSERROOT + QLatin1Char('/') + QLatin1String(name); }
    // An example problem of the shipped data, copied into the data folder.
    QString copyExample(const char* name) const {
        const QString target = programState().CDATADIR + QLatin1Char('/') + QLatin1String(name);
        QFile::copy(QStringLiteral(FEEDSUITE_DEFAULT_DATA_DIR "/Data/") + QLatin1String(name), target);
        return target;
    }
};

}  // namespace editingtests
