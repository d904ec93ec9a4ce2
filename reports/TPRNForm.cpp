/*
 * Builds the holder; its three reports come from their member initialisers.
 */
#include "reports/TPRNForm.h"

TPRNForm::TPRNForm(QObject *parent) : QObject(parent) {}
