#include "portals/export/property_export_file.h"

#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/lookups_properties.h"
#include "core/lookups/portal_values.h"
#include "core/lookups/property_ad.h"
#include "core/nodes/node_classes.h"
#include "core/nodes/node_operations.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"
#include "platform/files/path_map.h"
#include "platform/files/safe_writer.h"
#include "platform/text/cp1252.h"
#include "portals/progress/update_panel.h"
#include "properties/tree/result_tree.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

QString soDigitosExportacao(const QString &texto)
{
    QString s;
    for (const QChar c : texto)
        if (c.isDigit())
            s += c;
    return s;
}

QString semQuebrasExportacao(QString texto)
{
    texto.remove(u'\r');
    texto.remove(u'\n');
    return texto;
}

// A highlight or detail text: line breaks removed, accents folded, 255 wide.
QString textoLongoExportacao(const QString &texto)
{
    return fgCampoTextoExportacao(fgRemoveAcentos(semQuebrasExportacao(texto)), 255);
}

// The quantity of the descriptive of that export code, two digits; "00" without it.
QString quantidadeExportacao(int timIsn, const QString &codigo, int imoIsn)
{
    const int dsc = fgPegaDescritivoCodigoExportacao(codigo);
    const int qtd = dsc > 0 ? fgPegaQtdCaracDsc(timIsn, dsc, imoIsn) : 0;
    return fgCampoNumeroExportacao(QString::number(qtd), 2);
}

// IMC_VAL of the property's characteristic whose descriptive carries the condominium
// value (PR3_COD_DESC_VAL_COND_AGE_IMA); zero when it has none.
Currency condominioExportacao(int imoIsn)
{
    if (gPr3CodDescValCondAgeIma <= 0)
        return {};
    Query q;
    q.sql(QStringLiteral("Select IMC.IMC_VAL From TAB_IMC IMC Inner Join TAB_CAR CAR On CAR.CAR_ISN = IMC.CAR_ISN "
                         "Where IMC.IMO_ISN = :pImoIsn And CAR.DSC_ISN = :pDscIsn Order By IMC.IMC_ISN"));
    q.param(QStringLiteral("pImoIsn")) = imoIsn;
    q.param(QStringLiteral("pDscIsn")) = gPr3CodDescValCondAgeIma;
    q.open();
    return q.eof() ? Currency() : q.field(0).asCurrency();
}

struct LinhasExportacao
{
    QStringList linhas;
    int imoveis = 0;
};

void escreveImovelExportacao(LinhasExportacao &saida, const clImovel &no)
{
    const int imoIsn = no.Isn;
    Query imo;
    imo.sql(QStringLiteral("Select * From TAB_IMO Where IMO_ISN = :pImoIsn"));
    imo.param(QStringLiteral("pImoIsn")) = imoIsn;
    imo.open();
    if (imo.eof())
        throw std::runtime_error(QStringLiteral("Imóvel %1 não encontrado").arg(imoIsn).toStdString());
    const auto texto = [&imo](const char *c) { return imo.field(QString::fromLatin1(c)).asString(); };
    const auto inteiro = [&imo](const char *c) { return imo.field(QString::fromLatin1(c)).asInteger(); };
    const int timIsn = inteiro("TIM_ISN");

    const int dono = fgPegaProprietarioImovel(imoIsn);
    QString r = QStringLiteral("02");
    r += fgCampoNumeroExportacao(QString::number(imoIsn), 7);
    r += fgCampoTextoExportacao(dono > 0 ? soDigitosExportacao(fgPegaCpfCnpjPessoa(dono)) : QString(), 14);
    r += fgCampoTextoExportacao(dono > 0 ? fgPegaNomeProprietarioImovel(imoIsn, true) : QString(), 40);
    r += fgCampoTextoExportacao(fgPegaTipoImovelExportacao(timIsn), 20);
    r += fgCampoTextoExportacao(texto("IMO_DES_LOG"), 40);
    r += fgCampoNumeroExportacao(texto("IMO_NUM_END").trimmed(), 4);
    r += fgCampoTextoExportacao(texto("IMO_DES_COM"), 40);
    r += fgCampoTextoExportacao(texto("IMO_DES_BAI"), 40);
    r += fgCampoTextoExportacao(fgPegaCidadeImovel(imoIsn), 30);
    r += fgCampoTextoExportacao(fgPegaUfImovel(imoIsn), 2);
    r += fgCampoNumeroExportacao(soDigitosExportacao(fgPegaCepImovel(imoIsn)), 8);
    r += fgCampoValorExportacao(imo.field(QStringLiteral("IMO_VAL_ARE")).asCurrency(), 9);
    r += fgCampoValorExportacao(imo.field(QStringLiteral("IMO_VAL_ALU")).asCurrency(), 13);
    r += fgCampoTextoExportacao(semQuebrasExportacao(no.Observacao), 100);
    r += fgCampoSimNaoExportacao(fgHaReservaValidaImovel(imoIsn, fgMomentoReserva()) ? 1 : 0);
    r += fgCampoTextoExportacao(texto("IMO_COD_ESP"), 10);
    r += fgCampoSimNaoExportacao(inteiro("IMO_TIP_DEST"));
    r += fgCampoSimNaoExportacao(inteiro("IMO_TIP_DEST_PRIM_PAG"));
    r += fgCampoTextoExportacao(fgPegaDestaqueImovel(imoIsn), 30);
    r += quantidadeExportacao(timIsn, QStringLiteral("quarto"), imoIsn);
    r += quantidadeExportacao(timIsn, QStringLiteral("suite"), imoIsn);
    r += quantidadeExportacao(timIsn, QStringLiteral("vagas_garagem"), imoIsn);
    r += fgCampoValorExportacao(condominioExportacao(imoIsn), 13);
    r += QString::number(inteiro("FIN_ISN")).left(1);
    r += QStringLiteral("1");
    r += QString(64, u' ');
    saida.linhas << r;
    ++saida.imoveis;

    if (inteiro("IMO_TIP_DEST") == 1)
        saida.linhas << QStringLiteral("03") + textoLongoExportacao(texto("IMO_DES_TXT_DEST"))
                            + textoLongoExportacao(texto("IMO_DES_TXT_DEST_2"));

    if (inteiro("IMO_TIP_USAR_TXT_DET") == 1) {
        saida.linhas << QStringLiteral("04") + textoLongoExportacao(texto("IMO_DES_TXT_DET"))
                            + textoLongoExportacao(texto("IMO_DES_TXT_DET_2"));
    } else {
        QString caracs;
        fgMontaCaracsImovelInternet(imoIsn, caracs);
        caracs = fgRemoveAcentos(semQuebrasExportacao(caracs));
        // Up to 255 characters: padded and followed by 255 blanks; a longer text runs on
        // into the second part, which is not padded.
        if (caracs.size() <= 255)
            saida.linhas << QStringLiteral("04") + fgCampoTextoExportacao(caracs, 255) + QString(255, u' ');
        else
            saida.linhas << QStringLiteral("04") + caracs.left(510);
    }

    Query fotos;
    fotos.sql(QStringLiteral("Select IMI_NUM, IMI_DES, IMI_NOM, IMI_TIP_DEST From TAB_IMI "
                             "Where IMO_ISN = :pImoIsn And IMI_TIP_EXIB = :pSim Order By IMI_NUM, IMI_ISN"));
    fotos.param(QStringLiteral("pImoIsn")) = imoIsn;
    fotos.param(QStringLiteral("pSim")) = 1;
    fotos.open();
    for (; !fotos.eof(); fotos.next())
        saida.linhas << QStringLiteral("05") + fgCampoNumeroExportacao(fotos.field(0).asString().trimmed(), 4)
                            + fgCampoTextoExportacao(fotos.field(1).asString(), 40)
                            + fgCampoTextoExportacao(fotos.field(2).asString(), 30)
                            + fgCampoSimNaoExportacao(fotos.field(3).asInteger());
}

} // namespace

QString fgCampoTextoExportacao(const QString &texto, int largura)
{
    return texto.left(largura).leftJustified(largura, u' ');
}

QString fgCampoNumeroExportacao(const QString &texto, int largura)
{
    return texto.left(largura).rightJustified(largura, u'0');
}

QString fgCampoValorExportacao(const Currency &valor, int largura)
{
    return fgCampoNumeroExportacao(soDigitosExportacao(valor.roundedHalfAway().toPlain(2)), largura);
}

QString fgCampoSimNaoExportacao(int valor)
{
    return valor == 1 ? QStringLiteral("1") : QStringLiteral("0");
}

TfrmGeracaoDadosImoveisExportacao::TfrmGeracaoDadosImoveisExportacao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmGeracaoDadosImoveisExportacao"));
    setWindowTitle(QStringLiteral("Geração de dados de imóveis para exportação"));
    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    imgFigura = fgFiguraAtualizacao(this, topo, QStyle::SP_FileDialogDetailedView);
    lbRegistros = new QLabel(QStringLiteral("Registros inseridos.....:"), this);
    lbRegistros->setObjectName(QStringLiteral("lbRegistros"));
    stxQtdReg = fgContadorAtualizacao(this, QStringLiteral("stxQtdReg"), QStringLiteral("000000000"));
    topo->addWidget(lbRegistros, 0, Qt::AlignVCenter);
    topo->addWidget(stxQtdReg, 0, Qt::AlignVCenter);
    topo->addStretch(1);
    v->addLayout(topo);
    fgMontaPainelAtualizacao(this, v, QStringLiteral("&Fechar"), QStringLiteral("bbtFechar"),
                             {gagProgresso, lbMsg, bbtAtualizar, bbtCancelar, bbtFechar});
    gagProgresso->setValue(0);
    connect(bbtAtualizar, &QPushButton::clicked, this, &TfrmGeracaoDadosImoveisExportacao::bbtAtualizarClick);
    connect(bbtFechar, &QPushButton::clicked, this, &QDialog::close);
    setMinimumWidth(420);
}

void TfrmGeracaoDadosImoveisExportacao::bbtAtualizarClick()
{
    if (m_rodando)
        return;
    m_rodando = true;
    bbtAtualizar->setEnabled(false);
    if (GeraArquivoExportacao())
        fgMostraMensagem(QStringLiteral("Processamento executado com sucesso !!"),
                         QStringLiteral("Final de processamento !"), 1);
    else
        fgMostraMensagem(QStringLiteral("Processamento não executado !!"), QStringLiteral("Atenção !!"), 4);
    bbtAtualizar->setEnabled(true);
    m_rodando = false;
}

bool TfrmGeracaoDadosImoveisExportacao::GeraArquivoExportacao()
{
    gagProgresso->setValue(0);
    gagProgresso->show();
    lbMsg->show();
    try {
        const files::LocalPath pasta = files::localFolder(QStringLiteral("PRM_DES_DIR_OUT"), fgPegaDiretorioSaida());
        if (!pasta.ok())
            throw std::runtime_error(pasta.error.toStdString());
        const QString caminho = files::fileInFolder(pasta.path, NomeArquivo());
        if (caminho.isEmpty())
            throw std::runtime_error("A pasta de saída (PRM_DES_DIR_OUT) não está configurada.");

        LinhasExportacao saida;
        saida.linhas << QStringLiteral("01") + soDigitosExportacao(gCnpjEmpresa).left(14).rightJustified(14, u' ')
                            + fgCampoTextoExportacao(gNomeAdministradora, 40)
                            + fgPegaDataServidor().toString(QStringLiteral("ddMMyyyy"))
                            + fgCampoTextoExportacao(gCodigoEmpresaExportacao, 4) + QStringLiteral("1");
        gagProgresso->setMaximum(std::max(QuantidadeImoveis, 1));
        lbMsg->setText(QStringLiteral("Gerando arquivo .. aguarde !!"));
        QCoreApplication::processEvents();
        for (clImovel *imovel : fgImoveisArvore(ArvoreImoveis)) {
            if (imovel->Status == 4 || imovel->Finalidade == 4) {
                escreveImovelExportacao(saida, *imovel);
                stxQtdReg->setText(QStringLiteral("%1").arg(saida.linhas.size(), 9, 10, QLatin1Char('0')));
            }
            if (gagProgresso->value() < gagProgresso->maximum())
                gagProgresso->setValue(gagProgresso->value() + 1);
            QCoreApplication::processEvents();
        }
        saida.linhas << QStringLiteral("06") + QStringLiteral("%1").arg(saida.imoveis, 6, 10, QLatin1Char('0'))
                            + QStringLiteral("%1").arg(saida.linhas.size() + 1, 6, 10, QLatin1Char('0'));
        QByteArray bytes;
        for (const QString &linha : std::as_const(saida.linhas))
            bytes += toCp1252(linha) + "\r\n";
        files::SafeWriter arquivo(caminho);
        if (!arquivo.open() || !arquivo.write(bytes) || !arquivo.commit())
            throw std::runtime_error(arquivo.errorString().toStdString());
        stxQtdReg->setText(QStringLiteral("%1").arg(saida.linhas.size(), 9, 10, QLatin1Char('0')));
        lbMsg->hide();
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gerando arquivo de imoveis para exportação .. ")
                   + QString::fromUtf8(e.what()));
    }
    lbMsg->hide();
    return false;
}
