#pragma once

#include <QDialog>
#include <QList>

class AccountStore;
class QLabel;
class QLineEdit;
class QPushButton;

// Sets the shorteners' account values. Each field tells whether a value is stored, never what it is;
// a typed value replaces the stored one on Save, "Remove" deletes it.
class ServiceAccountsDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit ServiceAccountsDialog(AccountStore& store, QWidget* parent = nullptr);

    // Stores every field that holds text, empties the fields and shows the new state.
    void btnSaveClick();
    void removeClick(int field);

private:
    struct Row
    {
        QString key;
        QLineEdit* edit = nullptr;
        QLabel* state = nullptr;
        QPushButton* remove = nullptr;
    };
    void showState();

    AccountStore& m_store;
    QList<Row> m_rows;
};
