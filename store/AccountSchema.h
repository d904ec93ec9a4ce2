#pragma once

#include <QStringList>

class TConnection;

// The tables of the working-time account, added beside the original six: the settings row
// Arbeitszeitkonto, the target hours Sollzeiten with their valid-from days and the days off
// Abwesenheiten. None of the original tables changes, so an older program still works on a
// file that has them.
namespace AccountSchema {

// The statements that create the tables and their start rows; stundix-newdb runs them too.
const QStringList &statements();

// True when the file has all the account's tables. Throws EDatabaseError.
bool present(TConnection &connection);

// Adds the tables a database made before them lacks, and the columns added to them since, in
// one transaction after connection.BeforeWrite (the daily copy). Nothing happens when they are
// there or the file has no table Daten. Throws EDatabaseError; a failure leaves the file as it
// was.
void addMissingTables(TConnection &connection);

} // namespace AccountSchema
