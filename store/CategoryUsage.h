#pragma once

#include <QtGlobal>

class TConnection;

// How the entries use the categories.
class CategoryUsage {
public:
    // The number of entries of Daten whose Kategorie is categoryId. Throws EDatabaseError.
    static int entries(TConnection &connection, qint64 categoryId);
};
