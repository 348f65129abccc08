/*
 * Builds one row per account field, with a hidden-echo edit, a state label and a Remove button,
 * and keeps the rows in m_rows in field order. showState asks the store only whether each key is
 * stored and sets label, placeholder and button from that; Save and Remove change the store and
 * then call showState. Each step runs through collect, so errors from several fields are joined
 * into one AppError thrown at the end.
 */
#include "tools/ServiceAccountsDialog.h"

#include "platform/AppError.h"
#include "platform/Guarded.h"
#include "tools/ServiceAccounts.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

// The rows follow the list of account values, so the dialog is built here rather than in a form.
ServiceAccountsDialog::ServiceAccountsDialog(AccountStore& store, QWidget* parent)
    : QDialog(parent), m_store(store)
{
    setObjectName(QStringLiteral("frmServiceAccounts"));
    setWindowTitle(QStringLiteral("Service Accounts"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const QList<ServiceAccountField>& fields = ServiceAccountFields();
    for (int i = 0; i < fields.size(); ++i) {
        Row row;
        row.key = fields.at(i).key;
        auto* label = new QLabel(fields.at(i).label + QStringLiteral(" :"), this);
        row.edit = new QLineEdit(this);
        row.edit->setObjectName(QStringLiteral("edt_") + row.key);
        row.edit->setEchoMode(QLineEdit::Password);
        label->setBuddy(row.edit);
        row.state = new QLabel(this);
        row.state->setObjectName(QStringLiteral("state_") + row.key);
        row.remove = new QPushButton(QStringLiteral("Remove"), this);
        row.remove->setObjectName(QStringLiteral("remove_") + row.key);
        // Not made the default button, so Enter in a field does not press Remove.
        row.remove->setAutoDefault(false);
        grid->addWidget(label, i, 0);
        grid->addWidget(row.edit, i, 1);
        grid->addWidget(row.state, i, 2);
        grid->addWidget(row.remove, i, 3);
        // i is captured by value, so each button removes the field of its own row; m_rows is
        // filled in the same order, so the index matches.
        connect(row.remove, &QPushButton::clicked, this, guarded([this, i] { removeClick(i); }));
        m_rows.append(row);
    }
    auto* buttons = new QDialogButtonBox(this);
    auto* save = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("btnSave"));
    auto* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnClose"));
    layout->addWidget(buttons);
    connect(save, &QPushButton::clicked, this, guarded(this, &ServiceAccountsDialog::btnSaveClick));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    runGuarded([this] { showState(); });
}

namespace {

// Runs step and keeps its error for later, so one failing field does not stop the others.
void collect(QStringList& errors, const std::function<void()>& step)
{
    try {
        step();
    } catch (const AppError& e) {
        errors.append(e.message());
    }
}

void throwCollected(const QStringList& errors)
{
    if (!errors.isEmpty())
        throw AppError(errors.join(QLatin1Char('\n')));
}

} // namespace

void ServiceAccountsDialog::showState()
{
    QStringList errors;
    for (const Row& row : m_rows) {
        // A value the keychain cannot tell about is neither stored nor missing.
        row.state->setText(QStringLiteral("unknown"));
        row.edit->setPlaceholderText(QString());
        row.remove->setEnabled(false);
        // When the store throws, the row stays at "unknown" with Remove disabled, and the error
        // joins the others.
        collect(errors, [&] {
            const bool stored = m_store.isStored(row.key);
            row.state->setText(stored ? QStringLiteral("stored") : QStringLiteral("not stored"));
            row.edit->setPlaceholderText(stored ? QStringLiteral("type to replace") : QString());
            row.remove->setEnabled(stored);
        });
    }
    throwCollected(errors);
}

void ServiceAccountsDialog::btnSaveClick()
{
    QStringList errors;
    for (const Row& row : m_rows) {
        // An empty field is skipped, so Save never stores an empty value; deleting goes through
        // Remove.
        if (row.edit->text().isEmpty())
            continue;
        // A value that was not stored stays in its field, so the user can try again.
        collect(errors, [&] {
            m_store.store(row.key, row.edit->text());
            row.edit->clear();
        });
    }
    // The state is refreshed even when some stores failed, and its errors are reported together
    // with theirs.
    collect(errors, [this] { showState(); });
    throwCollected(errors);
}

void ServiceAccountsDialog::removeClick(int field)
{
    QStringList errors;
    // A failed removal still refreshes the state, so the row shows what the store now reports.
    collect(errors, [&] { m_store.remove(m_rows.at(field).key); });
    collect(errors, [this] { showState(); });
    throwCollected(errors);
}
