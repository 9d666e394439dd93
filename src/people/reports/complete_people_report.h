#pragma once
// "Relatório de Pessoas": for every person of the search, the general data and then, as the
// chooser asks, the natural- or legal-person details with the spouse, the contracts and the
// properties by role. The header summarises the criteria of the search.
//
//   TFrmrelatoriodepessoas r(fonte);
//   r.ImprimePessoa = true;  r.QuebraPagina = false;
//   r.Prepara();                        // reads the data (database errors reach the caller)
//   r.QckPessoas.preview(dono);

#include "people/reports/people_report_source.h"
#include "people/reports/report_lines.h"

class TFrmrelatoriodepessoas
{
public:
    explicit TFrmrelatoriodepessoas(FontePessoas fonte);

    bool ImprimePessoa = false;      // "Dados de Pessoa Física/Jurídica"
    bool ImprimeConjuge = false;     // "Dados do Cônjuge"
    bool ImprimeContratos = false;   // "Contratos"
    bool ImprimeFuncoes = false;     // "Funções"
    bool QuebraPagina = false;       // each person starts a new page

    // The sections of the lines, in their printing order within a person.
    enum Secao { Pessoa, PessoaFisica, Conjuge, PessoaJuridica, Grupo };

    report::Report QckPessoas;
    LinhasRelatorio Linhas;

    // Before printing: the logo, the options and every person's lines.
    void Prepara();

    // PegaTipoPessoa: 1 with a natural-person row, else 2 with a legal-person row, else -1.
    static int PegaTipoPessoa(int pesIsn);

private:
    void MontaBandas();
    void LinhasPessoa(int pesIsn);
    void LinhasGrupo(DataSet *q, const QString &titulo, const std::function<QString(DataSet &)> &texto);

    FontePessoas m_fonte;
    report::Band *m_cabecalho = nullptr;
    report::Band *m_pessoa = nullptr;
};

// The state texts of a contract (CTA_STA and CON_STA alike); empty for other codes.
QString fgSituacaoContratoRelatorio(int situacao);
// The state texts of a property (IMO_STA) as the complete report prints them.
QString fgEstadoImovelRelatorio(int situacao);
