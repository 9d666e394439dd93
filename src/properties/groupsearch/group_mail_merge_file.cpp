/*
 * Turns the groups held by a search tree into a mail-merge file, through a dialog that asks for
 * the path and the contact's name. The caller sets ArvoreGrupos and QtdGrupos before the dialog
 * runs; the tree is read, not owned. GeraMalaDireta checks the path, walks the root nodes, builds
 * the group's fields once and has fgLinhaMalaDiretaGrupo add a unit's fields to a copy of them. An
 * error and a cancel leave by the same catch block, before conclui is reached.
 */
#include "properties/groupsearch/group_mail_merge_file.h"

#include "core/dialogs/progress_dialog.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/lookups_properties.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/document_formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"
#include "properties/groupsearch/group_search.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Street kind, a blank, street name, "," and number, then a blank and the complement.
QString endereco(const QString &tipo, const QString &logradouro, const QString &numero, const QString &complemento)
{
    // No blank follows the comma: "Rua", "das Flores", "120" and "Apto 3" give "Rua das Flores,120
    // Apto 3", and without a complement the text ends at "120". The comma stays even when the
    // number is empty.
    QString texto = tipo + u' ' + logradouro + u',' + numero;
    if (!complemento.isEmpty())
        texto += u' ' + complemento;
    return texto;
}

// Thrown when the progress dialog reports a cancel, so that a cancel takes the way of a write
// error: the loop is left, the file is not concluded, and this text goes to the log and the
// message.
class CanceladoPeloUsuario : public std::runtime_error
{
public:
    CanceladoPeloUsuario() : std::runtime_error("Operação cancelada pelo usuário.") {}
};

} // namespace

RegistroFixo fgCabecalhoMalaDiretaGrupo(const TRegCondominio &grupo)
{
    // The widths add up to 2 + 100 + 20 + 30 + 8 + 2 = 162 characters. The state is found through
    // the locality, as the group record has no state of its own.
    RegistroFixo r;
    r.literal(QStringLiteral("01"))
        .texto(endereco(fgPegaTipoLogradouro(grupo.Logradouro), grupo.NomeLogradouro, QString::number(grupo.Numero),
                        grupo.Complemento),
               100)
        .texto(grupo.NomeBairro, 20)
        .texto(fgPegaNomeLocalidade(grupo.Localidade), 30)
        .numero(QString::number(grupo.Cep), 8)
        .texto(fgPegaSiglaEstado(fgPegaEstadoLocalidade(grupo.Localidade)), 2);
    return r;
}

RegistroFixo fgLinhaMalaDiretaGrupo(const RegistroFixo &cabecalhoGrupo, const TRegImoCnd &unidade,
                                    const QString &contato)
{
    // The contract holder is looked up by the property key Isn, not by the unit key IsnUnidade;
    // the personal data below are this person's.
    const int titular = fgPegaTitularContratoImovel(unidade.Isn);
    const QString celular = fgPegaTelefonePessoa(titular, 1);
    QString fones = fgPegaTelefonePessoa(titular, 0);
    // Phone 1 shares a field with phone 0, as "A / B"; phone 2 has its own field further down.
    if (!celular.isEmpty())
        fones += QStringLiteral(" / ") + celular;
    // A copy, so that the caller can use the group's part again for the next unit. The fields
    // added here take 566 characters, which with the 162 before them make the 728 of
    // kTamanhoLinhaMalaDiretaGrupo; a change to a width must change that constant too.
    RegistroFixo r = cabecalhoGrupo;
    r.texto(endereco(unidade.TipoLogradouro, unidade.Logradouro, unidade.Numero, unidade.Complemento), 100)
        .texto(fgRemoveAcentos(fgPegaNomeProprietarioImovel(unidade.Isn, false)), 60)
        .texto(fgRemoveAcentos(fgPegaNomeInquilinoImovel(unidade.Isn)), 60)
        .texto(fones, 60)
        .texto(fgPegaTelefonePessoa(titular, 2), 13)
        .texto(fgPegaIdentidadePessoa(titular), 20)
        .texto(fgFormataCpfCnpj(fgPegaCpfCnpjPessoa(titular)), 20)
        .texto(fgRemoveAcentos(gNomeEmpresa), 60)
        .texto(fgPegaEnderecoPessoa(gIsnEmpresa, false, false), 100)
        .texto(fgPegaTelefonePessoa(gIsnEmpresa, 0), 13)
        .texto(fgRemoveAcentos(contato), 60);
    return r;
}

TfrmMalaDiretaGrpImoveis::TfrmMalaDiretaGrpImoveis(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("frmMalaDiretaGrpImoveis"));
    setWindowTitle(QStringLiteral("Mala Direta de Grupos de Imóveis"));
    auto *v = new QVBoxLayout(this);

    auto *grbArquivo = new QGroupBox(QStringLiteral("Nome e Diretório do arquivo de destino"), this);
    grbArquivo->setObjectName(QStringLiteral("grbArquivo"));
    auto *h = new QHBoxLayout(grbArquivo);
    edArquivoDados = fgEditorRegistro("edArquivoDados", 0, grbArquivo);
    edArquivoDados->setMinimumWidth(360);
    spbCaminhoArqDestino = fgBotaoFerramenta("spbCaminhoArqDestino", QStringLiteral("Seta o nome e o caminho do arquivo de destino"),
                                             QStyle::SP_DirOpenIcon, grbArquivo);
    h->addWidget(edArquivoDados, 1);
    h->addWidget(spbCaminhoArqDestino);
    v->addWidget(grbArquivo);

    rdgModelo = new RadioGroup(QStringLiteral("Modelo do arquivo"), this);
    rdgModelo->setObjectName(QStringLiteral("rdgModelo"));
    rdgModelo->setItems({QStringLiteral("Carta aos Síndicos")});
    rdgModelo->setItemIndex(0);
    v->addWidget(rdgModelo);

    auto *grbContato = new QGroupBox(QStringLiteral("Nome para contato"), this);
    grbContato->setObjectName(QStringLiteral("grbContato"));
    auto *hc = new QHBoxLayout(grbContato);
    edNomeContato = fgEditorRegistro("edNomeContato", 60, grbContato);
    hc->addWidget(edNomeContato);
    v->addWidget(grbContato);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnGerar = fgBotaoRegistro("btnGerar", QStringLiteral("&Gerar mala direta"), QStyle::SP_DialogApplyButton, this);
    btnGerar->setToolTip(QStringLiteral("Inicia o processo de geração de Mala Direta"));
    btnFechar = fgBotaoRegistro("btnFechar", QStringLiteral("&Fechar"), QStyle::SP_DialogCloseButton, this);
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnFechar);
    v->addLayout(botoes);
    fgOrdemTabulacao({edArquivoDados, spbCaminhoArqDestino, rdgModelo, edNomeContato, btnGerar, btnFechar});

    connect(spbCaminhoArqDestino, &QToolButton::clicked, this, &TfrmMalaDiretaGrpImoveis::spbCaminhoArqDestinoClick);
    connect(btnGerar, &QPushButton::clicked, this, &TfrmMalaDiretaGrpImoveis::GeraMalaDireta);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmMalaDiretaGrpImoveis::spbCaminhoArqDestinoClick()
{
    const QString nome = ui::askSaveFileName(QStringLiteral("Arquivo de destino"), edArquivoDados->text());
    // A dialog given up keeps the name typed.
    if (!nome.isEmpty())
        edArquivoDados->setText(QDir::toNativeSeparators(nome));
}

void TfrmMalaDiretaGrpImoveis::GeraMalaDireta()
{
    const QString caminho = edArquivoDados->text().trimmed();
    const QFileInfo info(caminho);
    // Qt resolves a relative name against the current folder, so "mala.txt" alone passes when that
    // folder exists.
    if (caminho.isEmpty() || !info.absoluteDir().exists()) {
        ui::showMessage(QStringLiteral("A pasta, onde será criado o arquivo, não existe .. verifique e tente novamente !!"),
                        QStringLiteral("Erro !!"), ui::Icon::Error);
        return;
    }
    // A path that ends in a slash names no file: "C:/cartas/" passes the test above when the
    // folder exists and is stopped here.
    if (info.fileName().isEmpty()) {
        ui::showMessage(QStringLiteral("Informe um nome para o arquivo !!"), QStringLiteral("Erro !!"), ui::Icon::Error);
        return;
    }
    try {
        // Declared inside the try block: when something throws, arquivo is destroyed before the
        // catch block logs and shows the error.
        ArquivoFixo arquivo(info.absoluteFilePath());
        fgIniciaBarraProgresso(QtdGrupos, 0, 0, 0, QStringLiteral("Gerando arquivo. Aguarde .."));
        const QString contato = edNomeContato->text();
        int grupos = 0;
        for (int i = 0; ArvoreGrupos && i < ArvoreGrupos->topLevelItemCount(); ++i) {
            if (const TRegCondominio *grupo = fgGrupoDoNo(ArvoreGrupos->topLevelItem(i))) {
                const RegistroFixo cabecalho = fgCabecalhoMalaDiretaGrupo(*grupo);
                for (const auto &unidade : grupo->Imoveis)
                    if (!unidade->Excluido)
                        arquivo.grava(fgLinhaMalaDiretaGrupo(cabecalho, *unidade, contato), kTamanhoLinhaMalaDiretaGrupo);
            }
            // The step counts root nodes, not lines written, to match the total QtdGrupos: a group
            // of ten units moves it by one.
            if (!fgAtualizaBarraProgresso(++grupos, QString()))
                throw CanceladoPeloUsuario();
        }
        // Must stay after the loop, so that a cancel at the last group still prevents it.
        arquivo.conclui();
    } catch (const std::exception &e) {
        // The file is given up: the path keeps what it had.
        const QString texto = QStringLiteral("Erro gerando mala direta .. ") + QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + u' ' + texto);
        fgFechaBarraProgresso();
        ui::showMessage(texto, QStringLiteral("Erro !!"), ui::Icon::Error);
        return;
    }
    fgFechaBarraProgresso();
    ui::showMessage(QStringLiteral("Arquivo gerado com sucesso !!"), QStringLiteral("Processando finalizado"),
                    ui::Icon::Information);
}
