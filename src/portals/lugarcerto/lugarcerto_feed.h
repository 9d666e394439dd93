#pragma once
// The LugarCerto classified-ads feed: one "Imovel" per selected property, with the
// advertisement, the advertiser (the agency), the publication period and the site's own
// fields, appended to the document element of a copy of the model "xmlPadraoLG.xml" and
// written as <contract number>.xml in the same folder. The window "Atualização de dados
// CLASSIF. DOS DIÁRIOS" asks for the period, writes the feed and sends first the photos it
// named, then the feed.

#include "portals/feeds/feed_window.h"

#include <QDate>
#include <QList>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QStatusBar;
class QTabWidget;
class QTreeWidget;
class RadioGroup;
class GeradorFeed;
struct FeedElement;

struct ParametrosLugarCerto
{
    QString modelo, erroModelo;   // "xmlPadraoLG.xml" of the folder of PR3_DES_DIR_MOD_XML_LG
    QString saida;                // PR3_DES_NUM_CTR_DN + ".xml" in the same folder
    QString contrato;             // PR3_DES_NUM_CTR_DN
    int dscQuartos = 0, dscSuites = 0, dscVagas = 0, dscIdade = 0, dscUnidadesAndar = 0, dscAndares = 0,
        dscElevadores = 0, dscBanheiros = 0;
    bool codigoEspecial = false;  // PRM_TIP_COD_IMO
};
ParametrosLugarCerto fgParametrosLugarCerto();

struct PublicacaoLugarCerto
{
    QDate inicio;
    QDate fim;
    int dias = 0;
};

// One photo pair the generation wrote: the property, the pair's number and the photo.
struct FotoLugarCerto
{
    int imoIsn = 0;
    int numero = 0;
    int imiIsn = 0;
};
// The pairs of the last generation, kept until the program ends; the upload sends exactly these.
QList<FotoLugarCerto> fgFotosGeradasLugarCerto();

// CNPJ digits + "_" + key to six digits + "_" + n + ".jpg".
QString fgNomeFotoLugarCerto(const QString &cnpjDigitos, int imoIsn, int numero);
// The site tags of the yes/no characteristics the property has, joined by ",".
QString MontaOpcionais(int timIsn, int imoIsn);

bool fgGeraFeedLugarCerto(GeradorFeed &gerador, const QTreeWidget *arvore, const ParametrosLugarCerto &p,
                          const PublicacaoLugarCerto &publicacao, bool limpar);

class TfrmDadosGeracaoArqXMLDN : public TfrmFeedPortal
{
    Q_OBJECT
public:
    explicit TfrmDadosGeracaoArqXMLDN(QWidget *parent = nullptr);

    bool GeraArquivoXml() override;
    bool PodeAtualizar() override;
    void EnviaArquivoFtp() override;
    // False, with its box, when a publication field is missing.
    bool ValidaDadosPublicacao();
    // Leaving the start date: back to it when it is not a date; the end date computed.
    void medDatIniPubExit();

    QTabWidget *nbAss = nullptr;
    QLineEdit *medDatIniPub = nullptr;
    QLineEdit *medQtdDias = nullptr;
    QLineEdit *medDatFimPub = nullptr;
    QPlainTextEdit *memMsg = nullptr;
    QStatusBar *stBar = nullptr;
    RadioGroup *rgpEnviarFotos = nullptr;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;

private:
    void Painel(int indice, const QString &texto);
    QList<class QLabel *> m_paineis;
};
