#pragma once
// "Relatório de Imóveis", "Relatório de Condições de Imóveis" and "Relatório de Imóveis para
// Vistoria": one page block per property of the search result, with the property's data,
// its characteristics (values, or blanks for the inspector), its observations, its photos
// and, for the conditions and inspection reports, the closing declaration or signatures.
//
//   Tfrmvistoriasrelat r;
//   r.TipoRelatorio = 2;                        // the chooser's index 0, 1 or 2
//   r.ImprimeCaracteristicas = true;
//   r.QR_LOC = &janela.QR_LOC;                  // read from its first row; left where it was
//   r.Preview(dono);
//
// The characteristic walk (LeitorCaracteristicas) is shared with the property sheets.

#include "core/dialogs/logo.h"
#include "properties/reports/block_report.h"

#include <QString>
#include <QStringList>
#include <QVector>

class DataSet;
class QTreeWidgetItem;
class QWidget;

// The inspector (PES_ISN) of an inspection; 0 when there is none. A database error reaches
// the caller.
int fgPegaVistoriadorVistoria(int visIsn);

// The characteristic nodes below a node of the general tree, sorted by their text.
QVector<QTreeWidgetItem *> fgFilhosOrdenadosCarac(const QTreeWidgetItem *no);
// The top-level node of the general tree for that property type; nullptr when none.
QTreeWidgetItem *fgNoTipoArvoreGeral(int timIsn);
// CAR_ISN and CAR_TIP of a characteristic node of the general tree (0 when none).
int fgChaveNoCarac(const QTreeWidgetItem *no);
int fgTipoNoCarac(const QTreeWidgetItem *no);

// Reads a property's characteristic values as the property reports print them.
class LeitorCaracteristicas
{
public:
    enum class Modelo { Vistoria, Ficha };

    explicit LeitorCaracteristicas(Modelo modelo = Modelo::Vistoria) : m_modelo(modelo) {}

    int ImoIsn = 0;
    bool OmiteNaoPreenchidas = false;
    // The option lines of the descriptive characteristic being printed.
    QStringList ListaDescritivos;

    // The option lines of a descriptive characteristic, two options a line ("[ X ]" on the
    // selected one), ordered by DCA_DES; for the sheets with the omission on, one line with
    // the chosen option only.
    void MontaListaDescritivos(int carIsn, int dcaIsn);

    struct Valor
    {
        QString nome;                              // DSC_DES
        int tipo = 0;                              // CAR_TIP
        bool existe = false;                       // the property has a value row
        int quantidade = 0;                        // IMC_QTD
        QStringList linhas;                        // the value, one text a printed line
    };
    // The value of the characteristic for the property (unit 0: the characteristic's own
    // row; otherwise the row of that unit of a quantity parent). nivel 1 is a
    // characteristic, 2 a sub-characteristic. Fills ListaDescritivos for a descriptive.
    Valor PreencheCaracteristica(int carIsn, int unidade, int nivel);
    // Whether the property has a value for the characteristic (unit > 0: for that unit).
    bool VerificaPreenchimento(int carIsn, int carTip, int unidade = 0);

private:
    Modelo m_modelo;
};

class Tfrmvistoriasrelat : public RelatorioDeBlocos
{
public:
    Tfrmvistoriasrelat();
    ~Tfrmvistoriasrelat();
    Tfrmvistoriasrelat(const Tfrmvistoriasrelat &) = delete;
    Tfrmvistoriasrelat &operator=(const Tfrmvistoriasrelat &) = delete;

    int TipoRelatorio = 0;
    bool ImprimeCaracteristicas = false;
    bool ImprimeObservacoes = false;
    bool ImprimeImagens = false;
    bool ImprimeProprietario = false;
    bool OmiteNaoPreenchidas = false;
    bool DeclaracaoProprietario = false;
    // PRM_DES_DIR_IMG, read when the report is made.
    QString DiretorioImagens;
    // The search result: IMO_ISN, TIM_ISN, TIM_DES, FIN_DES, CTA_ISN, IMO_STA, IMO_VAL_ARE,
    // IMO_VAL_ALU and the calculated Endereco.
    DataSet *QR_LOC = nullptr;
    // The moment printed in the headers (now when unset).
    QDateTime Momento;

    // The title of the chosen report.
    QString Titulo() const;

private:
    void montaImovel(RelatorioBlocos &r);
    void cabecalho(RelatorioBlocos &r);
    void caracteristicas(RelatorioBlocos &r);
    void observacoes(RelatorioBlocos &r);
    void imagens(RelatorioBlocos &r);
    void fechamento(RelatorioBlocos &r);
    void linhaCarac(RelatorioBlocos &r, const QString &numero, const QString &nome, const QString &valor,
                    bool marca, bool regra, double recuo);
    void prepara(RelatorioBlocos &r) override;

    LeitorCaracteristicas m_leitor;
    ImagemRelatorio m_logo;
    int m_paginaImovel = 1;
};
