#pragma once
// The small editors of the administration-contract windows: the keys of a property
// (TfrmInfoChave), an owner's share (TfrmEditorPercent) and a property's administration
// fee (TfrmAlteraTaxasAdm).
//
//   TfrmInfoChave chaves(this);
//   chaves.medQtdChaves->setText("02");
//   chaves.CarregaLocais(1);
//   if (chaves.exec() == QDialog::Accepted) ... chaves.Quantidade(), chaves.LocalEscolhido()

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The text of a place of keys (IMN_TIP_LOC_CHV): "Na Administradora" for 1 ... "Com Outros"
// for 7, "??" for any other code.
QString fgTextoLocalChaves(int local);

// "Altera informações de chave": how many keys and where they are.
class TfrmInfoChave : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInfoChave(QWidget *parent = nullptr);

    // Fills "Status:" with a blank entry and the places 1, 2, 3 and 5 of TAB_STC, and selects
    // the place given (nothing when it is not offered).
    void CarregaLocais(int local);
    // The key of the chosen place; -7 for the blank entry, -1 with nothing chosen.
    int LocalEscolhido() const;
    QString Quantidade() const;

    QLineEdit *medQtdChaves = nullptr;
    QComboBox *cmbStatus = nullptr;
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtFechar = nullptr;

    void Confirma();

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;
};

// "Porcentagem do proprietário": the share of one owner.
class TfrmEditorPercent : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmEditorPercent(QWidget *parent = nullptr);

    void DefineProprietario(const QString &nome);
    QString Percentual() const;

    QLabel *lblProprietario = nullptr;
    QLineEdit *medPercent = nullptr;
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtCancelar = nullptr;

    void Confirma();
};

// "Alteração de Taxas": the current fee, shown only, and the new one.
class TfrmAlteraTaxasAdm : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAlteraTaxasAdm(QWidget *parent = nullptr);

    QLineEdit *medTaxaAtual = nullptr;
    QLineEdit *mednovaTaxa = nullptr;
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtCancelar = nullptr;

    void Confirma();
    // "Nova Taxa" written back as "#,##0.00" when it reads as a value.
    void FormataNovaTaxa();

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;
};
