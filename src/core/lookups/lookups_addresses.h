#pragma once
// Lookups of the parts of an address (of a person, a property, a locality, a state, a
// district, a street) and the address lines assembled from them for documents, reports,
// exported files and the billing address of a contract. Each runs on one pool query with
// its values bound (see lookup_frame.h); a database error reaches the caller, except in
// the four property lookups marked "logs", which write it to the system log and answer
// their no-row value.

#include <QString>

// --- Person addresses -----------------------------------------------------------------

// The person's street line: spaced (type ". " street ", " number " " complement) or
// compact (type "." street "," number " " complement); with the CEP switch and a CEP
// stored, " CEP: " and the CEP as 99999-999 appended. Empty when there is no row.
QString fgPegaEnderecoPessoa(int pesIsn, bool comCep, bool espacado);
// Type ". " street "," number " " complement " " district, each only when filled
// (no blank after the comma). Empty when there is no row.
QString fgPegaEnderecoBairroPessoa(int pesIsn);
// As fgPegaEnderecoBairroPessoa without the district.
QString fgPegaEnderecoResumidoPessoa(int pesIsn);
// PES_NUM_END; empty when none.
QString fgPegaNumeroEnderecoPessoa(int pesIsn);
// PES_DES_BAI; empty when none.
QString fgPegaBairroPessoa(int pesIsn);
// LOC_NOM of the person's locality; empty when none.
QString fgPegaCidadePessoa(int pesIsn);
// EST_SIG of the state of the person's locality; empty when none.
QString fgPegaUfPessoa(int pesIsn);
// PES_NUM_CEP as eight characters, zeros on the left; empty when there is no row.
QString fgPegaCepPessoa(int pesIsn);

// --- Property addresses ---------------------------------------------------------------

// The property's street line, spaced or compact as for a person; " " when none.
QString fgPegaEnderecoImovel(int imoIsn, bool espacado);
// Type ". " street; " " when none.
QString fgPegaLogradouroImovel(int imoIsn);
// Type ". " street ", " number; " " when none.
QString fgPegaLogradouroNumeroImovel(int imoIsn);
// Property type, street, number, complement, district, CEP, city and state in one line;
// " " when none.
QString fgPegaEnderecoCompletoImovel(int imoIsn);
// IMO_DES_BAI; empty when none.
QString fgPegaBairroImovel(int imoIsn);
// BAI_NOM_EXT of the property's district when filled, otherwise IMO_DES_BAI; empty when
// none.
QString fgPegaBairroExtensoImovel(int imoIsn);
// IMO_NUM_CEP as text; empty when none.
QString fgPegaCepImovel(int imoIsn);
// LOC_NOM of the property's locality; empty when none.
QString fgPegaCidadeImovel(int imoIsn);
// EST_SIG of the state of the property's locality; empty when none.
QString fgPegaUfImovel(int imoIsn);
// EST_NOM of that state; empty when none.
QString fgPegaEstadoImovel(int imoIsn);
// PAI_NOM of that state's country; empty when none. Logs.
QString fgPegaPaisImovel(int imoIsn);
// IMO_DES_LOG; empty when none. Logs.
QString fgPegaNomeLogradouroImovel(int imoIsn);
// IMO_NUM_END; empty when none. Logs.
QString fgPegaNumeroEnderecoImovel(int imoIsn);
// IMO_DES_COM; empty when none. Logs.
QString fgPegaComplementoImovel(int imoIsn);

// --- Localities, states, districts and streets -------------------------------------------

// LOC_NOM; empty when none.
QString fgPegaNomeLocalidade(int locIsn);
// LOC_COD_MUN_IBGE; 0 when none.
int fgPegaCodigoIbgeLocalidade(int locIsn);
// EST_ISN of the locality's state (0 when the state has no row); 0 when none.
int fgPegaEstadoLocalidade(int locIsn);
// EST_SIG; empty when none.
QString fgPegaSiglaEstado(int estIsn);
// BAI_NOM_ABR; empty when none.
QString fgPegaNomeAbreviadoBairro(int baiIsn);
// LOG_DES_TIP of the street ("R", "AV"); empty when none. Two names, one answer: the
// modules call either.
QString fgPegaTipoLogradouro(int logIsn);
QString fgBuscaTipoLogradouro(int logIsn);

// --- Billing address of a contract -------------------------------------------------------

// The billing address chosen by the contract's CON_TIP_END_COB: 1 the person's own
// address, 2 the address of the contract's (first) property, 3 the person's employer,
// 5 the contract's correspondence address. For one of these with a row, linha gets the
// spaced street line (with " " and the district when bairroNaLinha), and bairro,
// cidade, estado and cep the parts (the CEP as 99999-999, zeros on the left first); for
// any other kind, or no row, the parts are left as they were and linha is empty. From a
// property the line breaks are taken out of the street parts, and a property without a
// district gives the district " ". Returns linha.
QString fgPegaEnderecoCobranca(QString &bairro, QString &cidade, QString &estado, QString &cep, int conIsn,
                               int pesIsn, bool bairroNaLinha, QString &linha);
// The same for the mail merge: the district never goes into the line, and the property's
// parts come as read.
QString fgPegaEnderecoCobrancaMala(QString &bairro, QString &cidade, QString &estado, QString &cep, int conIsn,
                                   int pesIsn, QString &linha);
