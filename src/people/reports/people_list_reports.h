#pragma once
// Two lists over the result tree of the person search, one line per person node in the
// tree's order: the check-list ("Relatório de Pessoas para Conferência", the registration
// data an operator checks, and the property a tenant rents) and the insurance list
// ("Relatório de Pessoas para Seguro", name, CPF and birth date of the natural persons).
//
//   TfrmRelPessoasConferencia r;
//   r.trvPessoasConsulta = busca->trvPessoas;   r.ObjetoNo = fgObjetoNo;
//   r.Prepara();  r.qckrpConf.preview(dono);

#include "people/reports/report_lines.h"

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class clPai;
class clPessoa;

// The person nodes of the tree: its top-level nodes that carry a person.
std::vector<const clPessoa *> fgPessoasDaArvore(const QTreeWidget *arvore,
                                               const std::function<clPai *(const QTreeWidgetItem *)> &objetoNo);

// What both lists share: the tree handed over by the chooser and one line per person.
class RelatorioArvorePessoas
{
public:
    const QTreeWidget *trvPessoasConsulta = nullptr;
    std::function<clPai *(const QTreeWidgetItem *)> ObjetoNo;

    enum Secao { Pessoa };
    LinhasRelatorio Linhas;

protected:
    report::Band *m_cabecalho = nullptr;
};

class TfrmRelPessoasConferencia : public RelatorioArvorePessoas
{
public:
    TfrmRelPessoasConferencia();

    report::Report qckrpConf;
    // The number of persons the summary shows.
    int Total = 0;

    // Before printing: the logo and one line per person (database errors reach the caller).
    void Prepara();
    report::Report &Relatorio() { return qckrpConf; }
};

class TfrmRelPessoasSeguro : public RelatorioArvorePessoas
{
public:
    TfrmRelPessoasSeguro();

    report::Report qckrpSeguro;
    // The natural persons listed.
    int Impressos = 0;

    void Prepara();
    report::Report &Relatorio() { return qckrpSeguro; }
};
