/*
 * Reads addresses and phones for a list of person keys, a block of keys per statement, and returns
 * them in a hash by key. The statement is prepared once with a fixed number of key parameters and
 * run again for each block. Persons without a row are left out of the hash, and the caller
 * supplies semCadastro() as the default for them.
 */
#include "people/record/person_contacts.h"

#include "core/services/bound_key_lists.h"
#include "core/services/query_pool.h"
#include "core/text/address_lines.h"
#include "core/text/phone_formats.h"
#include "core/text/text_helpers.h"

#include <algorithm>

namespace {

// Keys per statement.
constexpr int kBloco = 200;

// In the order of ContatoPessoa::telefones, which is filled by the same index; both have five
// entries.
constexpr const char *kColunasTelefone[] = {"PES_NUM_FON", "PES_NUM_FON_2", "PES_NUM_FON_3", "PES_NUM_CEL",
                                            "PES_NUM_CEL_2"};

} // namespace

QString ContatoPessoa::enderecoEspacado() const
{
    return cadastrado ? fgFormataEndereco(tipoLogradouro, logradouro, numero, complemento) : QString();
}

QString ContatoPessoa::enderecoCompacto() const
{
    return cadastrado ? fgFormataEnderecoCompacto(tipoLogradouro, logradouro, numero, complemento) : QString();
}

ContatoPessoa ContatoPessoa::semCadastro()
{
    ContatoPessoa c;
    // Two spaces, not an empty text, to equal the answer of the single-person lookup. cadastrado
    // stays false, so both address forms give an empty text.
    c.telefones.fill(QStringLiteral("  "));
    return c;
}

QHash<int, ContatoPessoa> fgPegaContatosPessoas(const QVector<int> &chaves)
{
    QHash<int, ContatoPessoa> contatos;
    if (chaves.isEmpty())
        return contatos;
    PoolQuery q;
    q->sql(QStringLiteral("SELECT PES.PES_ISN, LOG.LOG_DES_TIP, PES.PES_DES_LOG, PES.PES_NUM_END, PES.PES_DES_COM, "
                          "PES.PES_DES_BAI, PES.PES_NUM_CEP, LOC.LOC_NOM, EST.EST_SIG, PES.PES_NUM_FON, "
                          "PES.PES_NUM_FON_2, PES.PES_NUM_FON_3, PES.PES_NUM_CEL, PES.PES_NUM_CEL_2 "
                          "FROM TAB_PES PES "
                          "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = PES.PES_COD_LOG) "
                          "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PES.PES_COD_LOC) "
                          "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
                          "WHERE PES.PES_ISN IN (") +
           fgParametrosListaChaves(QStringLiteral("pPes"), kBloco) + u')');
    // With 450 keys the blocks start at 0, 200 and 400 and hold 200, 200 and 50 keys. kBloco is
    // passed along because the statement keeps its 200 parameters even for the short last block.
    for (qsizetype inicio = 0; inicio < chaves.size(); inicio += kBloco) {
        fgAtribuiListaChaves(*q, QStringLiteral("pPes"), chaves.mid(inicio, kBloco), kBloco);
        q->open();
        for (; !q->eof(); q->next()) {
            auto campo = [&q](const char *nome) { return q->field(QLatin1String(nome)).asString(); };
            ContatoPessoa c;
            c.cadastrado = true;
            c.tipoLogradouro = campo("LOG_DES_TIP");
            c.logradouro = campo("PES_DES_LOG");
            c.numero = campo("PES_NUM_END");
            c.complemento = campo("PES_DES_COM");
            c.bairro = campo("PES_DES_BAI");
            // The column drops leading zeros: 1310100 becomes 01310100.
            c.cep = fgPreencheEsquerda(campo("PES_NUM_CEP"), u'0', 8);
            c.cidade = campo("LOC_NOM");
            c.uf = campo("EST_SIG");
            for (std::size_t i = 0; i < c.telefones.size(); ++i)
                c.telefones[i] = fgFormataTelefoneSemZero(fgSomenteNumeros(campo(kColunasTelefone[i])));
            contatos.insert(q->field(QStringLiteral("PES_ISN")).asInteger(), c);
        }
        q->close();
    }
    return contatos;
}
