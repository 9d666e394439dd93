#pragma once
// What the contract amendment dialogs share: the captions of their boxes, the building of
// their controls, and the reading of the date and money edits they all have.

#include "platform/money/currency.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

class MaskEdit;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QShowEvent;
class QWidget;
class RadioGroup;

// The event a caller records for an amendment (the contract search's own event), written by
// the dialog in the transaction of the change it records. No type: none.
struct EventoAlteracao
{
    int tipo = 0;
    QString historico;
};

// An amendment dialog that reads its contract when it is first shown; Carrega marks it
// read, so a caller that loads it first is not read over.
class DialogoAlteracaoContrato : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    virtual void Carrega() = 0;

    // The caller's event, written with the change.
    EventoAlteracao EventoChamador;

protected:
    void showEvent(QShowEvent *event) override;
    // Writes the caller's event of the contract, when there is one; inside the change's
    // transaction, so that neither is stored without the other.
    void GravaEventoChamador(int conIsn) const;
    bool m_carregado = false;
};

namespace alteracao {

inline const QString kErro = QStringLiteral("Erro !!");
inline const QString kAtencao = QStringLiteral("Atenção !!");
inline const QString kDataVazia = QStringLiteral("  /  /    ");

QLabel *rotuloAlteracao(const QString &texto, QWidget *pai, const char *nome = nullptr);
QPushButton *botaoAlteracao(const char *nome, const QString &texto, QWidget *pai);
// The "Contrato" box with the contract's centred caption "stxContrato", given back in stx.
QGroupBox *caixaContratoAlteracao(QLabel *&stx, QWidget *pai);
RadioGroup *grupoAlteracao(const char *nome, const QString &titulo, const QStringList &itens, QWidget *pai,
                           int colunas = 1);
// A "99/99/9999" edit that drops every key but the digits.
MaskEdit *dataAlteracao(const char *nome, QWidget *pai);
// The edit's date; nullopt for the empty mask; an invalid QDate for any other text.
std::optional<QDate> dataDoEdit(const MaskEdit *edit);
// Money typed with digits and a comma ("1.234,5" reads its digits and comma only).
std::optional<Currency> moedaDigitada(const QString &texto);
// The key of the chosen combo item; 0 for none and for the blank first item.
int chaveEscolhida(const QComboBox *combo);
// Selects the item of that key, or none.
void selecionaChave(QComboBox *combo, int chave);

// Opens the amendment dialog of the contract, its description given, the caller's event
// written with the change; true when confirmed.
template <typename Dialogo>
bool abreDialogoAlteracao(QWidget *dono, int conIsn, const QString &descricao, const EventoAlteracao &evento = {})
{
    Dialogo dialogo(dono);
    dialogo.IsnContrato = conIsn;
    dialogo.DescricaoContrato = descricao;
    dialogo.EventoChamador = evento;
    return dialogo.exec() == QDialog::Accepted;
}

} // namespace alteracao
