#pragma once
// A result tree of people as the people search hands it to its tools: level-0 nodes, each
// carrying its person object.

#include "core/nodes/node_classes.h"
#include "people/handover/people_tools.h"

#include <QTreeWidget>
#include <memory>
#include <vector>

inline void adicionaPessoaNaArvore(QTreeWidget &arvore, std::vector<std::unique_ptr<clPessoa>> &objetos, int isn,
                                   const QString &nome, const QString &cpf, const QString &email)
{
    auto p = std::make_unique<clPessoa>();
    p->Isn = isn;
    p->Nome = p->Descricao = nome;
    p->CpfCnpj = cpf;
    p->Email = email;
    auto *no = new QTreeWidgetItem(&arvore, {nome});
    fgDefineObjetoNo(no, p.get());
    objetos.push_back(std::move(p));
}
