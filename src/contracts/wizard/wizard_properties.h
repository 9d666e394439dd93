#pragma once
// The checks a property passes before it joins a contract on the wizard's properties page.

#include <QString>

// Whether the property's administration contract lets it join a contract of this nature
// (2 sale, 3 and 4 rent): the administration contract must exist, be active and cover the
// kind (CTA_TIP_CON 0 rent, 1 sale, 2 both). A refusal is shown ("Atenção", error icon)
// with the property's description. A database error reaches the caller.
bool fgVerificaContratoAdmImovel(int imoIsn, const QString &descricao, int natureza);

// Whether two properties have the same owners (the owners of their administration
// contracts, as two sets); false when either has none. A database error reaches the caller.
bool fgMesmosProprietariosImoveis(int imoIsn1, int imoIsn2);
