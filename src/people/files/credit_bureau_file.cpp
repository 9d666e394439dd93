/*
 * Writes a fixed-width file for a credit bureau with the companies found in a tree of people: a
 * header, one detail record per company and a trailer. fgArquivoSerasa asks for the path and
 * fgGeraArquivoSerasa does the run, first collecting the companies and their contacts, then
 * writing the records in order. The record builders only compose text, and each ends its line with
 * a sequence number that runs through the whole file. The file is concluded only after the
 * trailer; cancelling or failing before that ends the run with a message and a false result.
 */
#include "people/files/credit_bureau_file.h"

#include "core/dialogs/file_prompt.h"
#include "core/dialogs/progress_dialog.h"
#include "core/nodes/node_classes.h"
#include "core/services/codes.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "people/files/fixed_width_file.h"
#include "people/record/person_contacts.h"
#include "people/handover/people_tools.h"

#include <QTreeWidget>

#include <vector>

namespace {

QString sequencia7(int sequencia)
{
    return RegistroFixo().numero(QString::number(sequencia), 7).linha();
}

// The run stopped by the user at the progress dialog.
struct GeracaoCancelada
{
};

} // namespace

// The widths add up to 256 positions, as in the detail and trailer records: 1 + 14 + 8 + 15 + 4 +
// 162 + 30 + 15 + 7. A change to one field has to be balanced by another. The header is the first
// record, hence the fixed sequence 1.
QString fgRegistroCabecalhoSerasa(const QString &cnpjEmpresa, const QDate &data)
{
    RegistroFixo r;
    r.literal(QStringLiteral("0"))
        .numero(cnpjEmpresa, 14)
        .literal(data.toString(QStringLiteral("yyyyMMdd")))
        .literal(QStringLiteral("SERASA-PROREDE "))
        .literal(QStringLiteral("0001"))
        .brancos(162)
        .repete(u'0', 30)
        .brancos(15)
        .literal(sequencia7(1));
    return r.linha();
}

// Fills the same 256 positions as the header. The date is written day first here but year first in
// the header, so the two formats must not be merged.
QString fgRegistroDetalheSerasa(const EmpresaSerasa &empresa, const QDate &data, int sequencia)
{
    // Expects the number to begin with a two-digit area code: "(11) 2345-6789" becomes
    // "1123456789" and is split into "11" and "23456789". With no digits both parts are empty.
    const QString fone = fgSomenteDigitos(empresa.telefone);
    RegistroFixo r;
    r.literal(QStringLiteral("1"))
        .texto(empresa.nome, 27)
        .texto(empresa.nome, 23)
        .texto(empresa.endereco, 35)
        .texto(empresa.bairro, 15)
        .numero(empresa.cep, 8)
        .texto(empresa.cidade, 15)
        .texto(empresa.uf, 2)
        .numero(fone.left(2), 5)
        .numero(fone.mid(2), 9)
        .repete(u'0', 5)
        .brancos(30)
        .numero(empresa.cnpj, 15)
        .repete(u'0', 5)
        .literal(QStringLiteral("A"))
        .literal(data.toString(QStringLiteral("ddMMyyyy")))
        .brancos(30)
        .repete(u'0', 4)
        .repete(u'0', 10)
        .numero(QString::number(empresa.tipoPessoa), 1)
        .literal(sequencia7(sequencia));
    return r.linha();
}

QString fgRegistroTrailerSerasa(int sequencia)
{
    RegistroFixo r;
    r.literal(QStringLiteral("9")).brancos(203).brancos(30).brancos(15).literal(sequencia7(sequencia));
    return r.linha();
}

// Copies the values as they are; fitting them to their widths is left to fgRegistroDetalheSerasa.
// Only the first phone of the contact is used.
EmpresaSerasa fgEmpresaSerasa(const clPessoa &pessoa, const ContatoPessoa &contato)
{
    EmpresaSerasa e;
    e.nome = pessoa.Nome;
    e.endereco = contato.enderecoCompacto();
    e.bairro = contato.bairro;
    e.cep = contato.cep;
    e.cidade = contato.cidade;
    e.uf = contato.uf;
    e.telefone = contato.telefones[0];
    e.cnpj = pessoa.CpfCnpj;
    e.tipoPessoa = pessoa.Tipo;
    return e;
}

bool fgGeraArquivoSerasa(const QTreeWidget *arvore, const QString &caminho)
{
    // A null tree counts as an empty one, and the file then has just a header and a trailer.
    const int nos = arvore ? arvore->topLevelItemCount() : 0;
    try {
        ArquivoFixo arquivo(caminho);
        fgIniciaBarraProgresso(nos, 0, 0, QStringLiteral("Gerando Arquivo..Aguarde !!"));
        // Read once, so that the header and all details carry the same date even if the run passes
        // midnight.
        const QDate hoje = fgPegaDataServidor();
        auto grava = [&arquivo](const QString &linha) { arquivo.grava(linha, kTamanhoRegistroSerasa); };
        // The companies of the tree, and their addresses read in a few statements.
        std::vector<const clPessoa *> empresas(nos, nullptr);
        QVector<int> chaves;
        for (int i = 0; i < nos; ++i) {
            // Only top-level nodes are looked at. A node whose object is not a person gives null
            // here and, like a person who is not a company, leaves its slot in empresas null.
            const auto *pessoa = dynamic_cast<const clPessoa *>(fgObjetoNo(arvore->topLevelItem(i)));
            if (pessoa && pessoa->Tipo == codes::tipo_pessoa::Juridica) {
                empresas[i] = pessoa;
                chaves << pessoa->Isn;
            }
        }
        const QHash<int, ContatoPessoa> contatos = fgPegaContatosPessoas(chaves);

        grava(fgRegistroCabecalhoSerasa(gCnpjEmpresa, hoje));
        for (int i = 0; i < nos; ++i) {
            if (const clPessoa *empresa = empresas[i]) {
                // A company without an entry in the lookup still gets its record, built from the
                // semCadastro() contact.
                const ContatoPessoa contato = contatos.value(empresa->Isn, ContatoPessoa::semCadastro());
                // Numbered from the records written, not from the node index, so skipped nodes
                // leave no gap: with three companies the header is 1, the details 2 to 4 and the
                // trailer 5.
                grava(fgRegistroDetalheSerasa(fgEmpresaSerasa(*empresa, contato), hoje, arquivo.registros() + 1));
            }
            // Runs for skipped nodes too, since the bar was set up with the count of all nodes. A
            // false result means the user stopped; the exception thrown is no std::exception, so
            // it needs its own handler below.
            if (!fgAtualizaBarraProgresso(i + 1, QString()))
                throw GeracaoCancelada();
        }
        grava(fgRegistroTrailerSerasa(arquivo.registros() + 1));
        arquivo.conclui();
        fgFechaBarraProgresso();
    } catch (const GeracaoCancelada &) {
        // The partial file never reaches the path (the writer discards it on the way out).
        fgFechaBarraProgresso();
        fgMostraMensagem(QStringLiteral("Geração do arquivo cancelada .. nenhum arquivo foi gravado !!"),
                         QStringLiteral("Atenção !!"), 5);
        return false;
    } catch (const std::exception &e) {
        fgFechaBarraProgresso();
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gerando arquivo SERASA .. ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Erro gerando arquivo !! Nenhum arquivo foi gravado.\n") + QString::fromUtf8(e.what()),
                         QStringLiteral("Erro !!"), 3);
        return false;
    }
    fgMostraMensagem(QStringLiteral("Arquivo gerado com sucesso!!"), QStringLiteral("Geração OK!!"), 1);
    return true;
}

// An empty path ends the operation silently. The result of the run can be ignored because
// fgGeraArquivoSerasa has already told the user how it went.
void fgArquivoSerasa(const QTreeWidget *arvore)
{
    const QString caminho = fgSolicitaNomeArquivo();
    if (!caminho.isEmpty())
        fgGeraArquivoSerasa(arvore, caminho);
}
