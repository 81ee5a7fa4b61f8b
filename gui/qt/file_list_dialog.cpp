/*
 * Serves as both the Pack and the Unpack dialog: the kind selects the template, the control ids,
 * the lists of the device model to show and the rules to run. Prepare copies the model into the
 * controls before each showing. The button handlers hand the dialog itself to the functions of
 * app/dialog_rules.h, which work on it through the entry and edit methods. Nothing here writes the
 * controls back to the model.
 */
#include "gui/qt/file_list_dialog.h"

#include "gui/qt/qt_text.h"
#include "model/device_info.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The controls of the two templates that the dialog works with.
struct CFileListIds {
    // The two tables below fill these by position, so a change of order here must be made in both.
    int dialog, files, filesRef, edit, editRef, messages, run;
};

constexpr CFileListIds kPackIds{IDD_PACK,           IDC_PACK_INPUTS,   IDC_PACK_INPUT_REF, IDC_PACK_OUTPUT,
                                IDC_PACK_OUTPUT_REF, IDC_PACK_MESSAGES, IDC_PACK_RUN};
constexpr CFileListIds kUnpackIds{IDD_UNPACK,           IDC_UNPACK_OUTPUTS,    IDC_UNPACK_OUTPUT_REF,
                                  IDC_UNPACK_PACKED,    IDC_UNPACK_PACKED_REF, IDC_UNPACK_MESSAGES,
                                  IDC_UNPACK_RUN};

// Returns a reference to a constant table, valid for the whole run.
const CFileListIds& IdsOf(CFileListDialog::Kind kind)
{
    return kind == CFileListDialog::Kind::Pack ? kPackIds : kUnpackIds;
}

} // namespace

// The base class needs the template before m_kind is set, so the ids are looked up from the
// parameter. The prompts are kept by reference and must outlive the dialog.
CFileListDialog::CFileListDialog(Kind kind, IUserPrompts& prompts, QWidget* parent)
    : CTemplateDialog(*FindDialogTemplate(IdsOf(kind).dialog), parent), m_kind(kind), m_prompts(prompts)
{
    const CFileListIds& ids = IdsOf(kind);
    m_pFiles = List(ids.files);
    m_pEdit = Edit(ids.edit);
    m_pMessages = List(ids.messages);
    connect(Button(ids.filesRef), &QPushButton::clicked, this, &CFileListDialog::ListRef);
    connect(Button(ids.editRef), &QPushButton::clicked, this, &CFileListDialog::EditRef);
    connect(Button(ids.run), &QPushButton::clicked, this, &CFileListDialog::Run);
    connect(Button(IDC_CANCEL), &QPushButton::clicked, this, &QDialog::reject);
}

// Paths changed in the controls during an earlier showing are replaced by what the model holds
// now.
void CFileListDialog::Prepare()
{
    // Each showing starts with an empty message list: the messages of an
    // earlier showing's runs are gone.
    m_pMessages->clear();
    m_pFiles->clear();
    if (m_kind == Kind::Pack) {
        for (const auto& file : g_deviceInfo.m_aInputFiles)
            m_pFiles->addItem(ToQt(file->m_strPath));
        m_pEdit->setText(ToQt(g_deviceInfo.m_strPackedFile));
    } else {
        for (const auto& file : g_deviceInfo.m_aOutputFiles)
            m_pFiles->addItem(ToQt(file->m_strPath));
        m_pEdit->setText(ToQt(g_deviceInfo.m_strUnpackSource));
    }
}

// The controls are filled first, because QDialog::exec returns only once the dialog is closed.
int CFileListDialog::exec()
{
    Prepare();
    return QDialog::exec();
}

void CFileListDialog::ClearMessages() { m_pMessages->clear(); }

void CFileListDialog::AppendMessage(const std::string& text) { m_pMessages->addItem(ToQt(text)); }

QStringList CFileListDialog::Messages() const
{
    QStringList texts;
    for (int i = 0; i < m_pMessages->count(); ++i)
        texts << m_pMessages->item(i)->text();
    return texts;
}

int CFileListDialog::EntryCount() const { return m_pFiles->count(); }

// Qt gives a null item for an index out of range, which reads as an empty path, the same as an
// empty entry.
std::string CFileListDialog::Entry(int index) const
{
    const QListWidgetItem* item = m_pFiles->item(index);
    return item ? FromQt(item->text()) : std::string();
}

// An index out of range changes nothing; no entry is added.
void CFileListDialog::SetEntry(int index, const std::string& path)
{
    if (QListWidgetItem* item = m_pFiles->item(index))
        item->setText(ToQt(path));
}

// The row of the first selected item, or -1 with no selection. The current row is not asked, since
// it can exist without being selected.
int CFileListDialog::SelectedEntry() const
{
    const QList<QListWidgetItem*> selected = m_pFiles->selectedItems();
    return selected.isEmpty() ? -1 : m_pFiles->row(selected.first());
}

std::string CFileListDialog::EditText() const { return FromQt(m_pEdit->text()); }

void CFileListDialog::SetEditText(const std::string& text) { m_pEdit->setText(ToQt(text)); }

void CFileListDialog::FocusEntry(int index)
{
    m_pFiles->setFocus();
    m_pFiles->setCurrentRow(index);
}

void CFileListDialog::FocusEdit() { m_pEdit->setFocus(); }

// Here and in EditRef the flag is true for files the operation reads and false for files it
// writes.
void CFileListDialog::ListRef()
{
    if (m_kind == Kind::Pack)
        ReplaceEntryByChoice(*this, m_prompts, "Pack Input Files", true);
    else
        ReplaceEntryByChoice(*this, m_prompts, "UnPack Output Files", false);
}

void CFileListDialog::EditRef()
{
    if (m_kind == Kind::Pack)
        ChoosePackedFile(*this, m_prompts, "Pack Output file", false);
    else
        ChoosePackedFile(*this, m_prompts, "Packed Input File", true);
}

void CFileListDialog::Run()
{
    if (m_kind == Kind::Pack)
        PressPack(*this, m_prompts);
    else
        PressUnpack(*this, m_prompts);
    // Comes last, so that a listener finds the state the run has left behind.
    emit Ran();
}
