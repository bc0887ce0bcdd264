#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace vl {

// Shows what an import would bring in before anything changes: how many entries, and the
// first ten as the list file will hold them. The user appends them, replaces the list with
// them, or cancels.
class ImportDialog : public QDialog {
    Q_OBJECT

public:
    enum Choice { Cancelled = 0, Append, Replace };

    // `note` says how the file's text was taken, where that needs saying.
    ImportDialog(const QString& fileName, const QString& what, const QString& listFile,
                 const QStringList& entries, const QString& note, QWidget* parent);

    QListWidget* previewList() const { return preview_; }
    QPushButton* appendButton() const { return append_; }
    QPushButton* replaceButton() const { return replace_; }

    static constexpr int kPreviewEntries = 10;

    // An entry as the list file will hold it: a character its code page lacks becomes what
    // the save writes, and line breaks inside show as their symbols.
    static QString AsStored(const QString& entry);

private:
    QListWidget* preview_ = nullptr;
    QPushButton* append_ = nullptr;
    QPushButton* replace_ = nullptr;
};

}  // namespace vl
