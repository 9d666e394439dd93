// The addresses and phones read for many persons at once answer what the single-person
// lookups answer, person by person.

#include "support/builders.h"
#include "support/db_fixture.h"

#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "people/record/person_contacts.h"

namespace {

class PersonContactsDbTest : public DbTest
{
};

// The single-person lookups serve as the expected values, so both ways of reading must change
// together. The persons cover a full address, an empty record, a street without a type in a
// locality without a state, and a key that does not exist.
TEST_F(PersonContactsDbTest, ManyPersonsAtOnceAnswerAsTheLookupsDo)
{
    execAll({
        "INSERT INTO TAB_EST (EST_ISN, EST_NOM, EST_SIG) VALUES (1, 'PARANÁ', 'PR')",
        "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (1, 'SÃO JOSÉ DOS PINHAIS', 1)",
        "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM) VALUES (2, 'SEM ESTADO')",
        "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES_TIP, LOC_ISN) VALUES (1, 'R', 1)",
    });
    // The phones differ in length and one is just "0", so trimming or formatting that differed
    // from the lookups would show.
    rows().person(1).name("COMPLETA").set("PES_COD_LOG", 1).street("Quinze").set("PES_NUM_END", "7")
        .set("PES_DES_COM", "FUNDOS").set("PES_DES_BAI", "CENTRO").set("PES_NUM_CEP", 8300000).locality(1)
        .set("PES_NUM_FON", "04133224455").set("PES_NUM_FON_2", "33224455").set("PES_NUM_FON_3", "123")
        .set("PES_NUM_CEL", "41999998888").set("PES_NUM_CEL_2", "0");
    rows().person(2).name("VAZIA");
    rows().person(3).name("SEM TIPO").street("Sete").set("PES_NUM_CEP", 80020000).locality(2);
    QVector<int> chaves{1, 2, 3, 99};   // 99 has no row
    for (int k = 100; k < 530; ++k) {   // more keys than one statement takes
        rows().person(k).name(QStringLiteral("P%1").arg(k)).set("PES_NUM_FON", QString::number(4130000000LL + k));
        chaves << k;
    }

    const QHash<int, ContatoPessoa> contatos = fgPegaContatosPessoas(chaves);
    // Of 434 keys, 4 listed and 430 from the loop, 433 come back; an unknown key is left out
    // instead of returned empty.
    EXPECT_EQ(contatos.size(), int(chaves.size()) - 1);
    EXPECT_FALSE(contatos.contains(99));
    for (int k : chaves) {
        const ContatoPessoa c = contatos.value(k, ContatoPessoa::semCadastro());
        EXPECT_EQ(c.enderecoEspacado(), fgPegaEnderecoPessoa(k, false, true)) << k;
        EXPECT_EQ(c.enderecoCompacto(), fgPegaEnderecoPessoa(k, false, false)) << k;
        EXPECT_EQ(c.bairro, fgPegaBairroPessoa(k)) << k;
        EXPECT_EQ(c.cep, fgPegaCepPessoa(k)) << k;
        EXPECT_EQ(c.cidade, fgPegaCidadePessoa(k)) << k;
        EXPECT_EQ(c.uf, fgPegaUfPessoa(k)) << k;
        EXPECT_EQ(c.telefones[0], fgPegaTelefonePessoa(k, 0)) << k;
        // The order counts from 1 and the array from 0, so order 5 is telefones[4].
        for (int ordem = 1; ordem <= 5; ++ordem)
            EXPECT_EQ(c.telefones[ordem - 1], fgPegaTelefonePessoaPorOrdem(k, ordem)) << k << " " << ordem;
    }
    EXPECT_EQ(contatos.value(1).enderecoCompacto(), QStringLiteral("R.Quinze,7 FUNDOS"));
    // The code is stored as the number 8300000; the leading zero returns when it is padded to
    // eight digits.
    EXPECT_EQ(contatos.value(1).cep, QStringLiteral("08300000"));
    EXPECT_TRUE(fgPegaContatosPessoas({}).isEmpty());
}

} // namespace
