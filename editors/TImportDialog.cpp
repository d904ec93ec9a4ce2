/*
 * Shows what an import would take before it is accepted. The constructor builds the widgets and
 * then calls recompute, which runs the caller's compute function, keeps the result in mPreview and
 * shows its text. A change of the tag choice runs it again, so preview() matches the choice last
 * shown.
 */
#include "editors/TImportDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TImportDialog::TImportDialog(const QString &fileName, bool withTags, Compute compute,
                             QWidget *parent)
    : QDialog(parent), TagMapping(nullptr), mCompute(std::move(compute)) {
    setWindowTitle(u"Importieren"_s);
    setModal(true);
    resize(520, 360);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Datei: %1"_s.arg(QFileInfo(fileName).fileName()), this));
    if (withTags) {
        auto *form = new QFormLayout;
        TagMapping = new QComboBox(this);
        TagMapping->addItem(u"Erstes Tag als Kategorie, weitere in die Bemerkungen"_s,
                            int(TEntryImport::TagMapping::FirstTag));
        TagMapping->addItem(u"Alle Tags zusammen als Kategorie"_s,
                            int(TEntryImport::TagMapping::AllTags));
        TagMapping->addItem(u"Keine Kategorie, Tags in die Bemerkungen"_s,
                            int(TEntryImport::TagMapping::None));
        form->addRow(u"&Tags:"_s, TagMapping);
        layout->addLayout(form);
        // Connected only after the items are in: adding the first one moves the current index from
        // -1 to 0, which would call recompute before Summary and Importieren exist.
        connect(TagMapping, &QComboBox::currentIndexChanged, this, [this] { recompute(); });
    }
    Summary = new QPlainTextEdit(this);
    Summary->setReadOnly(true);
    Summary->setAccessibleName(u"Vorschau"_s);
    layout->addWidget(Summary, 1);
    auto *buttons = new QDialogButtonBox(this);
    Importieren = buttons->addButton(u"&Importieren"_s, QDialogButtonBox::AcceptRole);
    Abbrechen = buttons->addButton(u"Abbrechen"_s, QDialogButtonBox::RejectRole);
    Importieren->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    recompute();
}

void TImportDialog::recompute() {
    // Without the box there is no choice to read, and compute is simply given FirstTag.
    const auto mapping = TagMapping ? TEntryImport::TagMapping(TagMapping->currentData().toInt())
                                    : TEntryImport::TagMapping::FirstTag;
    try {
        mPreview = mCompute(mapping);
        Summary->setPlainText(mPreview.text());
    } catch (const std::exception &error) {
        // The empty preview replaces that of an earlier choice. Otherwise its rows would keep the
        // import button enabled below an error text.
        mPreview = TEntryImport::Preview();
        Summary->setPlainText(QString::fromUtf8(error.what()));
    }
    Importieren->setEnabled(!mPreview.rows.empty());
}
