#pragma once
// The people extract (module 1 of the update): one line for every person who takes part in
// an active contract as main tenant, as owner in an administration contract or as
// guarantor, with the person's data, the spouse's data, the roles the person holds and the
// person's rents and properties. A person with two spouse rows has two lines.

#include "core/nodes/node_classes.h"
#include "sync/update_run.h"

#include <QString>

class NomesCadastro;
class Query;
class RelacoesPessoas;

// One row of the people extract: the person's key, name and kind, and the text of each of
// the 36 columns, in the order of the header. Discarded once its line is written.
class clPessoaBI : public clPessoa
{
public:
    QString TipoPessoa;
    QString NomeArquivo;          // the name with ";" turned into ","
    QString Logradouro;
    QString BairroPessoa;
    QString Zona;
    QString Cidade;
    QString Uf;
    QString EstadoCivilDescricao;
    QString Sexo;
    QString Nascimento;
    QString Funcao;
    QString SeEspolio;
    QString AtividadeComercial;
    QString FaixaSalarial;
    QString Profissao;
    QString AutorizaEmail;
    QString AutorizaCorreios;
    QString Naturalidade;
    QString Nacionalidade;
    QString CidadeTrabalho;
    QString UfTrabalho;
    QString AdmissaoTrabalho;
    QString NascimentoConjuge;
    QString NacionalidadeConjuge;
    QString NaturalidadeConjuge;
    QString UfNaturalConjuge;
    QString FaixaSalarialConjuge;
    QString ProfissaoConjuge;
    QString SexoConjuge;
    QString ClienteDesde;
    QString AnoClienteDesde;
    QString MesAnoClienteDesde;
    QString QtdImoveisAlugados;
    QString TotalAlugueis;
    QString QtdImoveisAdministrados;
    QString TotalImoveisAdministrados;

    // Fills the node from the extract query's current row: the person's roles, the dates of
    // the first contracts, the counts and the rent sums from the run's answers, the
    // registries' names from the run's names.
    void CarregaLinha(const Query &q, const RelacoesPessoas &relacoes, NomesCadastro &nomes);
    // The line's values in the header's order.
    QStringList Colunas() const;
};

// The extract's start line, header, query and texts.
ExtractDefinition fgDefinicaoExtratoPessoas();

// Registers the people extract as module 1 of the update.
void fgRegistraExtratoPessoas();
