#pragma once
// "Ficha Cadastral": the registration form of every person of the search (natural or legal
// person, the spouse, bank references and the assets of the credit dossier), each closed by
// the block of documents to attach, the declaration and the place for the signature.
//
//   TfrmFichasCadastrais ficha(fonte);
//   ficha.Prepara();                    // database errors reach the caller
//   ficha.QuickRep1.preview(dono);

#include "people/reports/people_report_source.h"
#include "people/reports/report_lines.h"

class TfrmFichasCadastrais
{
public:
    explicit TfrmFichasCadastrais(FontePessoas fonte);

    enum Secao {
        PessoaJuridica,
        PessoaFisica,
        Conjuge,
        ReferenciasBancarias,
        TituloImoveis,
        PatrimonioImovel,
        TituloVeiculos,
        PatrimonioVeiculo,
        Fechamento
    };

    report::Report QuickRep1;
    LinhasRelatorio Linhas;

    // QuickRep1BeforePrint: the logo and the lines of every person of the search.
    void Prepara();

private:
    void MontaBandas();
    void LinhasPessoa(int pesIsn, int tipoPessoa);

    FontePessoas m_fonte;
    report::Band *m_cabecalho = nullptr;
    bool m_tituloImoveis = false;
    bool m_tituloVeiculos = false;
};
