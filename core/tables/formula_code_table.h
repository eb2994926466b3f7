#pragma once
// The formula-code table PVNFEEDKOD.DBF (formula code -> problem data file) and its unique index
// FEEDKODX.CDX on FEED_KOD, both in the user data root.
#include <QList>
#include <QString>

#include "platform/dbf/dbf_table.h"

// FEED_KOD C15, DATA_FNAME C256 (a wide character field).
QList<platform::DbfField> formulaCodeFields();

// Start-up check: creates a missing table (with its sample rows) and builds a missing index. True when
// both exist at the end. Leaves the server it used in OFEEDKOD, closed.
bool FKODDFKONTROL();

// Creates the table at the path with the sample rows ORNEK1..ORNEK5 / ORNEK1.PKD..ORNEK5.PKD. An index
// file FEEDKODX.CDX beside it belongs to an older table and is removed, so that it is built afresh.
bool CREAFKODDBF(const QString& path);
