#pragma once
// The assets of a tenant's or guarantor's credit dossier (TAB_PAT): a property or a vehicle
// the person owns, as the dossier window lists them and as the asset dialog edits them.
//
//   TfrmDadosDoPatrimonio dados(this);
//   dados.Abre(opAlteracao, bem);              // opInclusao: a blank vehicle
//   if (dados.exec() == QDialog::Accepted)
//       dados.PreenchePatrimonio(*bem);        // the asset as typed (its key becomes -1)
//
// The kind of an asset is one of codes::tipo_patrimonio, the values the agency's other
// programs read from PAT_TIP.

#include "core/forms/object_lists.h"
#include "core/forms/record_dialog.h"
#include "core/services/codes.h"
#include "platform/money/currency.h"

#include <QString>
#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// One asset of the dossier window's list, owned by its list item.
class TPatrimonio : public ItemObject
{
public:
    int PatIsn = -1;               // -1 once created or edited in the window
    int PecIsn = 0;
    int TimIsn = 0;                // property type; below 1 when none
    int Tipo = codes::tipo_patrimonio::Veiculo;
    // Property.
    QString Endereco;
    Currency ValorImovel;
    QString CodigoRegistro;
    QString Cartorio;
    // Vehicle.
    QString Marca;
    QString Placa;
    int Ano = 0;
    Currency ValorVeiculo;
    QString Chassi;
    QString Modelo;

    bool Imovel() const { return Tipo == codes::tipo_patrimonio::Imovel; }
};

// The list's caption of an asset: "IMÓVEL" or "AUTOMÓVEL".
QString fgTituloPatrimonio(const TPatrimonio &bem);
// The list's description: the property type's name, the address and the value of a
// property; the model (when there is one), make, year and value of a vehicle.
QString fgDescricaoPatrimonio(const TPatrimonio &bem);

// The dossier's assets in key order. A database error reaches the caller.
std::vector<std::unique_ptr<TPatrimonio>> fgCarregaPatrimonios(int pecIsn);
// Replaces every asset of the dossier by `bens`, each under a new key, in one transaction:
// when a row is refused the dossier keeps the assets it had. A database error reaches the
// caller.
void fgGravaPatrimonios(int pecIsn, const std::vector<const TPatrimonio *> &bens);

// "Dados Patrimoniais": one asset typed by the user.
class TfrmDadosDoPatrimonio : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmDadosDoPatrimonio(QWidget *parent = nullptr);

    // Fills the dialog: opInclusao a blank vehicle, opAlteracao the asset given.
    void Abre(int operacao, const TPatrimonio *bem = nullptr);
    // Writes what the dialog holds into the asset (empty values and year as 0).
    void PreenchePatrimonio(TPatrimonio &bem) const;

    QGroupBox *rgpTipo = nullptr;
    QRadioButton *rbtImovel = nullptr;
    QRadioButton *rbtVeiculo = nullptr;
    QLabel *lblOperacao = nullptr;
    QStackedWidget *pgcDados = nullptr;
    QGroupBox *tbsVeiculo = nullptr;
    QLineEdit *edtMarca = nullptr;
    QLineEdit *edtPlaca = nullptr;
    QLineEdit *edtModelo = nullptr;
    QLineEdit *edtAno = nullptr;
    QLineEdit *edtValorVeiculo = nullptr;
    QLineEdit *edtChassi = nullptr;
    QGroupBox *tbsImovel = nullptr;
    QComboBox *cbxTipoImovel = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QLineEdit *edtValorImovel = nullptr;
    QLineEdit *edtCodigoRegistro = nullptr;
    QLineEdit *edtCartorio = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnFechar = nullptr;

public Q_SLOTS:
    void btnOKClick();

private:
    void MostraPagina();
    void CarregaTiposImovel(int timIsn);
};
