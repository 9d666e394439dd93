-- Demo agency: a small, coherent customer database for the demo and the tests.
-- Dates are written 'YYYY-MM-DD HH:MM:SS'; amounts with a decimal point.
-- The administrator company is the legal person with key PES_ISN = 1; the
-- parameter row (TAB_PRM.PES_ISN_ADM) points at it. The parameter tables
-- themselves are filled by their own file.
-- Result centres for the parameters: 1 administration, 2 rent, 3 sale,
-- 4 inspection, 5 legal work, 6 fees.

-- Addresses
INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM, PAI_SIG, PAI_DES) VALUES
(1, 'Brasil', 'BR', 'Brasileira'), (2, 'Portugal', 'PT', 'Portuguesa');
INSERT INTO TAB_EST (EST_ISN, EST_NOM, EST_SIG, PAI_ISN) VALUES
(1, 'São Paulo', 'SP', 1), (2, 'Santa Catarina', 'SC', 1), (3, 'Rio de Janeiro', 'RJ', 1),
(4, 'Minas Gerais', 'MG', 1);
INSERT INTO TAB_TLC (TLC_ISN, TLC_DES) VALUES
(1, 'MUNICÍPIO'), (2, 'DISTRITO');
INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, TLC_ISN, LOC_NUM_CEP, LOC_TIP_CEP, LOC_ISN_DIS, LOC_COD_MUN_IBGE) VALUES
(1, 'São José dos Campos', 1, 1, 12200000, 0, NULL, 3549904), (2, 'São Paulo', 1, 1, 1000000, 0, NULL, 3550308),
(3, 'São José', 2, 1, 88100000, 0, NULL, 4216602), (4, 'Florianópolis', 2, 1, 88000000, 0, NULL, 4205407),
(5, 'Rio de Janeiro', 3, 1, 20000000, 0, NULL, 3304557), (6, 'Belo Horizonte', 4, 1, 30000000, 0, NULL, 3106200),
(7, 'Jacareí', 1, 1, 12300000, 0, NULL, 3524402), (8, 'Eugênio de Melo', 1, 2, 12247000, 0, 1, NULL);
INSERT INTO TAB_BAI (BAI_ISN, BAI_NOM_ABR, BAI_NOM_EXT, LOC_ISN) VALUES
(1, 'CENTRO', 'Centro', 1), (2, 'JD AQUARIUS', 'Jardim Aquarius', 1), (3, 'VL ADYANA', 'Vila Adyana', 1),
(4, 'JD SATÉLITE', 'Jardim Satélite', 1), (5, 'URBANOVA', 'Urbanova', 1), (6, 'KOBRASOL', 'Kobrasol', 3),
(7, 'BELA VISTA', 'Bela Vista', 2), (8, 'CENTRO', 'Centro', 7);
INSERT INTO TAB_LOG (LOG_ISN, LOG_DES_TIP, LOG_DES, LOC_ISN, LOG_ISN_UNI) VALUES
(1, 'R', 'Sete de Setembro', 1, NULL), (2, 'AV', 'São José', 1, NULL), (3, 'AV', 'Cassiano Ricardo', 1, NULL),
(4, 'R', 'Conceição', 1, NULL), (5, 'AV', 'Nove de Julho', 1, NULL), (6, 'R', 'Paraibuna', 1, NULL),
(7, 'AV', 'Lédio João Martins', 3, NULL), (8, 'AV', 'Paulista', 2, NULL), (9, 'R', 'Barão de Jacareí', 7, NULL),
(10, 'AV', 'Shishima Hifumi', 1, NULL);
INSERT INTO TAB_CEP (CEP_ISN, LOG_ISN, CEP_NUM, CEP_NUM_INI, CEP_NUM_FIM, CEP_DES_LAD, BAI_ISN_INI, BAI_ISN_FIM) VALUES
(1, 3, 12246000, 1, 998, 'P', 2, 2), (2, 3, 12246001, 1, 999, 'I', 2, 2);
INSERT INTO TAB_SEC (SEC_ISN, SEC_DES) VALUES
(1, 'ZONA CENTRAL'), (2, 'ZONA OESTE'), (3, 'ZONA SUL');
INSERT INTO TAB_BSC (BSC_ISN, SEC_ISN, BAI_ISN) VALUES
(1, 1, 1), (2, 1, 3), (3, 2, 2), (4, 2, 5), (5, 3, 4);

-- General registries
INSERT INTO TAB_ASN (ASN_ISN, ASN_DES) VALUES
(0, 'NÃO'), (1, 'SIM');
INSERT INTO TAB_FIL (FIL_ISN, FIL_NOM, FIL_DES_SIG, FIL_DES_MAIL) VALUES
(1, 'Filial Aquarius', 'AQU', 'aquarius@conceicaoimoveis.com.br');
INSERT INTO TAB_BCO (BCO_ISN, BCO_NUM, BCO_NOM, BCO_NUM_ATU, BCO_NUM_INI, BCO_NUM_FIM, BCO_TIP_NUM, BCO_TIP_COB_REG, BCO_TIP_COB_SINCO, BCO_NOM_CED, BCO_DES_CPF_CNPJ_CED, BCO_NUM_CONV, BCO_NUM_CAR, BCO_DES_ESP, BCO_DES_ACEITE, BCO_VAL_COB, BCO_VAL_DOC, BCO_VAL_DEP, BCO_QTD_DIAS) VALUES
(1, 1, 'BANCO DO BRASIL', '0000001235', '0000000001', '0009999999', 1, 1, NULL, 'IMOBILIÁRIA CONCEIÇÃO LTDA', NULL, '2845671', '17', 'DM', 'N', 3.50, 12.00, 2.00, 30),
(2, 104, 'CAIXA ECONÔMICA', '0000000410', '0000000001', '0009999999', 1, 1, 2, 'IMOBILIÁRIA CONCEIÇÃO LTDA', NULL, '654321', '14', 'DM', 'N', 2.90, 10.00, 1.50, 30);
INSERT INTO TAB_AGE (AGE_ISN, BCO_ISN, AGE_NUM, AGE_NUM_DV, AGE_COD_CAM_COMP, AGE_NOM, AGE_DES_END) VALUES
(1, 1, 1234, '5', '018', 'SÃO JOSÉ DOS CAMPOS CENTRO', 'Rua Sete de Setembro, 300'),
(2, 2, 351, '0', '018', 'AQUARIUS', 'Avenida Cassiano Ricardo, 601');
INSERT INTO TAB_FIN (FIN_ISN, FIN_DES) VALUES
(1, 'RESIDENCIAL'), (2, 'COMERCIAL'), (3, 'INDUSTRIAL'), (4, 'RESIDENCIAL E COMERCIAL');
INSERT INTO TAB_STC (STC_ISN, STC_DES) VALUES
(1, 'NA ADMINISTRADORA'), (2, 'COM O PROPRIETÁRIO'), (3, 'COM FUNCIONÁRIO'), (4, 'COM VISITANTE'), (5, 'NO LOCAL'),
(6, 'COM INQUILINO/COMPRADOR'), (7, 'COM OUTROS'), (8, 'NA FILIAL');
INSERT INTO TAB_TRE (TRE_ISN, TRE_DES) VALUES
(1, 'DEPÓSITO EM CONTA'), (2, 'CHEQUE'), (3, 'PIX');
UPDATE TAB_TRE SET TRE_TIP_CON = 1 WHERE TRE_ISN IN (1, 3);
UPDATE TAB_TRE SET TRE_TIP_CON = 0 WHERE TRE_ISN = 2;
INSERT INTO TAB_FER (FER_ISN, FER_DAT, FER_DES) VALUES
(1, '2025-01-01 00:00:00', 'Confraternização Universal'), (2, '2025-03-04 00:00:00', 'Carnaval'),
(3, '2025-04-18 00:00:00', 'Sexta-feira Santa'), (4, '2025-04-21 00:00:00', 'Tiradentes'),
(5, '2025-05-01 00:00:00', 'Dia do Trabalho'), (6, '2025-06-19 00:00:00', 'Corpus Christi'),
(7, '2025-07-27 00:00:00', 'Aniversário de São José dos Campos'),
(8, '2025-09-07 00:00:00', 'Independência do Brasil'), (9, '2025-10-12 00:00:00', 'Nossa Senhora Aparecida'),
(10, '2025-11-02 00:00:00', 'Finados'), (11, '2025-11-15 00:00:00', 'Proclamação da República'),
(12, '2025-11-20 00:00:00', 'Dia da Consciência Negra'), (13, '2025-12-25 00:00:00', 'Natal'),
(14, '2026-01-01 00:00:00', 'Confraternização Universal'), (15, '2026-02-17 00:00:00', 'Carnaval'),
(16, '2026-04-03 00:00:00', 'Sexta-feira Santa'), (17, '2026-04-21 00:00:00', 'Tiradentes'),
(18, '2026-05-01 00:00:00', 'Dia do Trabalho'), (19, '2026-06-04 00:00:00', 'Corpus Christi'),
(20, '2026-07-27 00:00:00', 'Aniversário de São José dos Campos'),
(21, '2026-09-07 00:00:00', 'Independência do Brasil'), (22, '2026-10-12 00:00:00', 'Nossa Senhora Aparecida'),
(23, '2026-11-02 00:00:00', 'Finados'), (24, '2026-11-15 00:00:00', 'Proclamação da República'),
(25, '2026-11-20 00:00:00', 'Dia da Consciência Negra'), (26, '2026-12-25 00:00:00', 'Natal');

-- Registries of the people module
INSERT INTO TAB_PRF (PRF_ISN, PRF_NOM) VALUES
(1, 'ENGENHEIRO(A)'), (2, 'MÉDICO(A)'), (3, 'PROFESSOR(A)'), (4, 'ADVOGADO(A)'), (5, 'COMERCIANTE'),
(6, 'ANALISTA DE SISTEMAS'), (7, 'APOSENTADO(A)'), (8, 'CORRETOR(A) DE IMÓVEIS');
INSERT INTO TAB_ECV (ECV_ISN, ECV_NOM, ECV_TIP) VALUES
(1, 'SOLTEIRO(A)', 0), (2, 'CASADO(A)', 1), (3, 'DIVORCIADO(A)', 0), (4, 'VIÚVO(A)', 0), (5, 'UNIÃO ESTÁVEL', 1);
INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM, ATC_ISN_SUP, ATC_TIP_SUB_TRIB) VALUES
(1, 'COMÉRCIO', NULL, 0), (2, 'PADARIA E CONFEITARIA', 1, 0), (3, 'CONSTRUÇÃO CIVIL', NULL, 1),
(4, 'SERVIÇOS', NULL, 0), (5, 'ADMINISTRAÇÃO DE IMÓVEIS', 4, 0), (6, 'ADMINISTRAÇÃO PÚBLICA', NULL, 0),
(7, 'ASSALARIADO', NULL, 0), (8, 'PROFISSIONAL LIBERAL', NULL, 0), (9, 'APOSENTADO', NULL, 0);
INSERT INTO TAB_MCO (MCO_ISN, MCO_DES, MCO_TIP) VALUES
(1, 'JORNAL', 1), (2, 'INTERNET', 0), (3, 'PLACA NO IMÓVEL', 0), (4, 'INDICAÇÃO', 0);
INSERT INTO TAB_JRN (JRN_ISN, JRN_NOM) VALUES
(1, 'GAZETA DO VALE'), (2, 'DIÁRIO DE SÃO JOSÉ');
INSERT INTO TAB_FXR (FXR_ISN, FXR_NOM) VALUES
(1, 'ATÉ 3 SALÁRIOS MÍNIMOS'), (2, 'DE 3 A 6 SALÁRIOS MÍNIMOS'), (3, 'DE 6 A 10 SALÁRIOS MÍNIMOS'),
(4, 'ACIMA DE 10 SALÁRIOS MÍNIMOS');
INSERT INTO TAB_FNE (FNE_ISN, FNE_DES) VALUES
(1, 'GERENTE'), (2, 'ANALISTA'), (3, 'DIRETOR'), (4, 'AUTÔNOMO');
INSERT INTO TAB_TSC (TSC_ISN, TSC_DES) VALUES
(1, 'APROVADO'), (2, 'REPROVADO'), (3, 'EM ANÁLISE');
INSERT INTO TAB_TDD (TDD_ISN, TDD_DES) VALUES
(1, 'RG E CPF'), (2, 'COMPROVANTE DE RENDA'), (3, 'COMPROVANTE DE RESIDÊNCIA'), (4, 'CONTRATO ASSINADO');
INSERT INTO TAB_MDE (MDE_ISN, MDE_NOM_MOD, MDE_NOM_ARQ_MOD, MDE_DES_SUBJ, MDE_TIP_ARQ) VALUES
(1, 'Aviso de reajuste', 'modelos\reajuste.html', 'Reajuste do seu aluguel', 0);

-- People: the agency (key 1), owners, tenants, guarantors, buyers, staff and suppliers.
-- Key 12 has a ";" in its name and key 9 a line break in its street, as typed.
INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_TIP_COD, PES_NUM_CPF_CGC, PES_DES_LOG, PES_NUM_END, PES_DES_COM, PES_DES_BAI, PES_NUM_CEP, PES_COD_LOC, PES_COD_LOG, PES_COD_BAI, PES_NUM_FON, PES_NUM_CEL, PES_DES_MAIL, ATC_ISN, PES_TIP_ENV_EMAIL, PES_TIP_ENV_POSTAL, PES_TIP_FON_1, PES_TIP_CEL_1, PES_TIP_NEG_SPC, PES_TIP_NEG_SRS, PES_STA) VALUES
(1, 'Imobiliária Conceição Ltda', 1, '45321876000178', 'São José', '1500', 'Sala 12', 'Centro', 12210131, 1, 2, 1, '1239412000', NULL, 'contato@conceicaoimoveis.com.br', 5, 1, 1, 'C', NULL, 0, 0, 1),
(2, 'Maria da Conceição Souza', 0, '28374651946', 'Sete de Setembro', '421', 'Apto 31', 'Centro', 12210180, 1, 1, 1, '1239215544', '12991234567', 'maria.conceicao@example.com', 9, 1, 1, 'R', 'C', 0, 0, 1),
(3, 'José Carlos Pereira', 0, '39182746591', 'Nove de Julho', '1020', NULL, 'Vila Adyana', 12243001, 1, 5, 3, '1239227788', '12997651234', 'jose.pereira@example.com', 8, 1, 0, 'R', 'C', 0, 0, 1),
(4, 'Helena Araújo Pereira', 0, '47291836573', 'Nove de Julho', '1020', NULL, 'Vila Adyana', 12243001, 1, 5, 3, NULL, '12997659876', NULL, 7, 0, 1, NULL, 'C', 0, 0, 1),
(5, 'Construtora São José Ltda', 1, '27184936000176', 'Cassiano Ricardo', '1500', 'Conj. 801', 'Jardim Aquarius', 12246870, 1, 3, 2, '1239418800', NULL, 'financeiro@construtorasj.example.com', 3, 1, 1, 'C', NULL, 0, 0, 1),
(6, 'Roberto Ferreira Lima', 0, '51827394609', 'Paulista', '900', 'Apto 152', 'Bela Vista', 1310100, 2, 8, 7, '1131456789', '11987654321', 'roberto.lima@example.com', 8, 1, 1, 'R', 'C', 0, 0, 1),
(7, 'Carlos Eduardo Mendes', 0, '62738194591', 'São José', '1200', 'Apto 41', 'Centro', 12210131, 1, 2, 1, NULL, '12988776655', 'carlos.mendes@example.com', 7, 1, 1, NULL, 'C', 0, 0, 1),
(8, 'Patrícia Gomes Mendes', 0, '73649185237', 'São José', '1200', 'Apto 41', 'Centro', 12210131, 1, 2, 1, NULL, '12988776600', NULL, 7, 0, 0, NULL, 'C', 0, 0, 1),
(9, 'Antônio Nogueira', 0, '845.192.736-09', 'Conceição
(antiga Rua 7)', '150', NULL, 'Conceição', 12210040, 1, 4, NULL, '1239331122', NULL, NULL, 9, 0, 1, 'R', NULL, 0, 0, 1),
(10, 'Fernanda Ribeiro Alves', 0, '95482716309', 'Paraibuna', '455', NULL, 'Jardim Satélite', 12230000, 1, 6, 4, NULL, '12996543210', 'fernanda.alves@example.com', 7, 1, 1, NULL, 'C', 0, 0, 1),
(11, 'Luiz Antônio Barbosa', 0, '16394827509', 'Barão de Jacareí', '88', NULL, 'Centro', 12327000, 7, 9, 8, '1239514433', NULL, NULL, 8, 0, 1, 'R', NULL, 0, 0, 1),
(12, 'Padaria Pão Quente; Café Ltda', 1, '38472615000193', 'Cassiano Ricardo', '890', 'Loja 2', 'Jardim Aquarius', 12246870, 1, 3, 2, '1239417070', NULL, 'padaria@example.com', 2, 1, 0, 'C', NULL, 0, 0, 1),
(13, 'Marcos Vinícius Teixeira', 0, '27483951664', 'Shishima Hifumi', '2911', 'Casa 8', 'Urbanova', 12244000, 1, 10, 5, NULL, '12992223344', 'marcos.teixeira@example.com', 1, 1, 1, NULL, 'C', 0, 0, 1),
(14, 'Ricardo Souza Campos', 0, '38591027450', 'Acácias', '45', NULL, 'Centro', 12327100, 7, NULL, 8, NULL, '12981112233', NULL, 7, 0, 0, NULL, 'C', 1, 0, 1),
(15, 'Juliana Martins Rocha', 0, '49610283713', 'Lédio João Martins', '300', 'Apto 101', 'Kobrasol', 88101000, 3, 7, 6, '4832471122', '48999887766', 'juliana.rocha@example.com', 8, 1, 1, 'R', 'C', 0, 0, 1),
(16, 'Gabriel Henrique Costa', 0, '50721394841', 'Sete de Setembro', '77', NULL, 'Centro', 12210180, 1, 1, 1, NULL, '12993334455', 'gabriel.costa@example.com', 7, 1, 1, NULL, 'C', 0, 0, 1),
(17, 'Espólio de Olga Schmidt', 0, '61832405915', 'Sete de Setembro', '12', NULL, 'Centro', 12210180, 1, 1, 1, NULL, NULL, NULL, 9, 0, 1, NULL, NULL, 0, 0, 1),
(18, 'Pedro Schmidt', 0, '72943516007', 'Sete de Setembro', '12', NULL, 'Centro', 12210180, 1, 1, 1, '1239210000', '12994445566', 'pedro.schmidt@example.com', 8, 1, 1, 'R', 'C', 0, 0, 1),
(19, 'Eduardo Tavares', 0, '83054627144', 'Barão de Jacareí', '210', NULL, 'Centro', 12327000, 7, 9, 8, NULL, '12995556677', NULL, 8, 0, 0, NULL, 'C', 0, 0, 1),
(20, 'Beatriz Conceição Lima', 0, '94165738255', 'São José', '1500', 'Sala 12', 'Centro', 12210131, 1, 2, 1, '1239412001', '12996667788', 'beatriz@conceicaoimoveis.com.br', 7, 1, 1, 'R', 'C', 0, 0, 1),
(21, 'Rafael Gonçalves', 0, '15276849382', 'Cassiano Ricardo', '300', 'Apto 22', 'Jardim Aquarius', 12246870, 1, 3, 2, NULL, '12997778899', 'rafael@conceicaoimoveis.com.br', 8, 1, 1, NULL, 'C', 0, 0, 1),
(22, 'Henrique Dias Moreira', 0, '26387950465', 'São José', '800', 'Sala 3', 'Centro', 12210131, 1, 2, 1, '1239418181', NULL, 'henrique.moreira@example.com', 8, 1, 1, 'R', NULL, 0, 0, 1),
(23, 'Hidráulica São Cristóvão Ltda', 1, '51937284000188', 'Sete de Setembro', '950', NULL, 'Centro', 12210180, 1, 1, 1, '1239213300', NULL, 'vendas@hidraulicasc.example.com', 4, 0, 0, 'C', NULL, 0, 0, 1),
(24, 'Prefeitura Municipal de São José dos Campos', 1, '46139574000146', 'José de Alencar', '123', NULL, 'Vila Santa Luzia', 12209530, 1, NULL, NULL, '1239479000', NULL, NULL, 6, 0, 0, 'C', NULL, 0, 0, 1);

-- Natural-person details (one row per natural person)
INSERT INTO TAB_PEF (PEF_ISN, PES_ISN, PEF_NUM_IDEN, PEF_NOM_OEM, PEF_DAT_NASC, PEF_TIP_SEX, ECV_ISN, PRF_ISN, PAI_ISN, LOC_ISN_NAS, FXR_ISN, FNE_ISN, PEF_NOM_PAI, PEF_NOM_MAE, PEF_NOM_EMP, PEF_DAT_INI_EMP, PEF_COD_LOC_EMP, PEF_TIP_ESP, PES_ISN_INV) VALUES
(1, 2, '23456789X', 'SSP/SP', '1962-04-12 00:00:00', 1, 2, 7, 1, 1, 3, NULL, 'Joaquim de Souza', 'Conceição de Souza', NULL, NULL, NULL, 0, NULL),
(2, 3, '31245678', 'SSP/SP', '1958-09-30 00:00:00', 0, 2, 1, 1, 2, 4, 3, 'Carlos Pereira', 'Lúcia Pereira', 'Construtora Vale Ltda', '1990-03-01 00:00:00', 1, 0, NULL),
(3, 4, '32456781', 'SSP/SP', '1961-01-20 00:00:00', 1, 2, 3, 1, 1, 2, NULL, 'Mário Araújo', 'Rita Araújo', NULL, NULL, NULL, 0, NULL),
(4, 6, '18765432', 'SSP/SP', '1970-06-15 00:00:00', 0, 3, 4, 1, 5, 4, 4, 'Sebastião Lima', 'Ana Ferreira Lima', 'Lima Advogados', '1998-02-01 00:00:00', 2, 0, NULL),
(5, 7, '41234567', 'SSP/SP', '1988-11-03 00:00:00', 0, 1, 6, 1, 1, 3, 2, 'Paulo Mendes', 'Sônia Mendes', 'Tecnologia Vale S.A.', '2019-08-12 00:00:00', 1, 0, NULL),
(6, 8, '42345678', 'SSP/SP', '1990-02-27 00:00:00', 1, 1, 3, 1, 1, 2, 2, 'Paulo Mendes', 'Sônia Mendes', 'Escola Estadual São José', '2016-02-01 00:00:00', 1, 0, NULL),
(7, 9, '15678901', 'SSP/SP', '1950-07-08 00:00:00', 0, 4, 7, 2, NULL, 2, NULL, 'Manuel Nogueira', 'Amélia Nogueira', NULL, NULL, NULL, 0, NULL),
(8, 10, '43456789', 'SSP/SP', '1985-05-19 00:00:00', 1, 2, 2, 1, 6, 4, 1, 'Jorge Ribeiro', 'Cláudia Ribeiro', 'Hospital São José', '2012-04-01 00:00:00', 1, 0, NULL),
(9, 11, '27890123', 'SSP/SP', '1968-12-01 00:00:00', 0, 2, 5, 1, 7, 3, 4, 'Otávio Barbosa', 'Teresa Barbosa', NULL, NULL, NULL, 0, NULL),
(10, 13, '38901234', 'SSP/SP', '1979-03-14 00:00:00', 0, 5, 5, 1, 1, 3, 1, 'Vicente Teixeira', 'Márcia Teixeira', 'Padaria Pão Quente; Café Ltda', '2015-01-10 00:00:00', 1, 0, NULL),
(11, 14, '44567890', 'SSP/SP', '1992-08-22 00:00:00', 0, 1, 6, 1, 7, 2, 2, 'Reinaldo Campos', 'Joana Souza', 'Comércio Jacareí Ltda', '2021-06-01 00:00:00', 7, 0, NULL),
(12, 15, '45678901', 'SSP/SP', '1987-10-09 00:00:00', 1, 1, 1, 1, 4, 4, 1, 'Hélio Rocha', 'Marta Martins', 'Engenharia Sul S.A.', '2014-03-03 00:00:00', 3, 0, NULL),
(13, 16, '46789012', 'SSP/SP', '1995-04-30 00:00:00', 0, 1, 6, 1, 1, 2, 2, 'Renato Costa', 'Elisa Costa', 'Sistemas Vale Ltda', '2022-09-19 00:00:00', 1, 0, NULL),
(14, 17, '12345670', 'SSP/SP', '1940-02-02 00:00:00', 1, 4, 7, 1, 1, 1, NULL, 'Hans Schmidt', 'Greta Schmidt', NULL, NULL, NULL, 1, 18),
(15, 18, '29012345', 'SSP/SP', '1966-05-05 00:00:00', 0, 2, 1, 1, 1, 4, 3, 'Walter Schmidt', 'Olga Schmidt', 'Schmidt Engenharia', '1995-01-01 00:00:00', 1, 0, NULL),
(16, 19, '30123456', 'SSP/SP', '1975-09-17 00:00:00', 0, 1, 5, 1, 7, 3, 4, 'Alfredo Tavares', 'Cecília Tavares', NULL, NULL, NULL, 0, NULL),
(17, 20, '33234567', 'SSP/SP', '1983-12-24 00:00:00', 1, 2, 8, 1, 1, 3, 3, 'Antônio Lima', 'Conceição Lima', 'Imobiliária Conceição Ltda', '2008-05-02 00:00:00', 1, 0, NULL),
(18, 21, '47890123', 'SSP/SP', '1993-07-07 00:00:00', 0, 1, 8, 1, 1, 2, 2, 'Sérgio Gonçalves', 'Luzia Gonçalves', 'Imobiliária Conceição Ltda', '2020-01-06 00:00:00', 1, 0, NULL),
(19, 22, '25678904', 'SSP/SP', '1972-11-11 00:00:00', 0, 2, 4, 1, 2, 4, 4, 'Rubens Moreira', 'Iracema Dias', NULL, NULL, NULL, 0, NULL);

-- Legal-person details (one row per legal person)
INSERT INTO TAB_PEJ (PEJ_ISN, PES_ISN, PEJ_NOM_FAN, PEJ_NUM_CGF, PEJ_NUM_INSC_MUN, PEJ_DAT_FUN, LOC_ISN, PEJ_VAL_CAP, PEJ_NOM_DIR1, PEJ_TIP_DIR1, PEJ_NOM_CONT, PEJ_NUM_FON_CONT) VALUES
(1, 1, 'Conceição Imóveis', '64521873910', '1234567', '2001-03-15 00:00:00', 1, 500000.00, 'Beatriz Conceição Lima', 1, 'Beatriz Conceição Lima', '1239412001'),
(2, 5, 'Construtora São José', '71829364510', '2345678', '1995-08-01 00:00:00', 1, 2000000.00, 'Álvaro Menezes', 1, 'Setor financeiro', '1239418801'),
(3, 12, 'Pão Quente', '82937465120', '3456789', '2015-01-10 00:00:00', 1, 80000.00, 'Marcos Vinícius Teixeira', 1, 'Marcos Vinícius Teixeira', '12992223344'),
(4, 23, 'Hidráulica São Cristóvão', '93847562130', '4567890', '2003-06-20 00:00:00', 1, 150000.00, 'Cristóvão Alves', 1, 'Balcão', '1239213300'),
(5, 24, 'Prefeitura de São José dos Campos', NULL, NULL, NULL, 1, NULL, NULL, NULL, 'Tributos', '1239479000');
INSERT INTO TAB_RPJ (RPJ_ISN, PEJ_ISN, PES_ISN) VALUES
(1, 1, 20), (2, 3, 13);

-- Spouses: Helena (key 4) is also a person of her own
INSERT INTO TAB_CJG (CJG_ISN, PEF_ISN, CJG_NOM, CJG_NUM_CPF, CJG_NUM_IDEN, CJG_NOM_OEM, CJG_DAT_NAS, CJG_TIP_SEX, CJG_TIP, PRF_ISN, PAI_ISN, FXR_ISN, LOC_ISN, CJG_NOM_EMP) VALUES
(1, 1, 'João Batista Souza', '38475610226', '23456780', 'SSP/SP', '1960-08-21 00:00:00', 0, 0, 7, 1, 3, 1, NULL),
(2, 2, 'Helena Araújo Pereira', '47291836573', '32456781', 'SSP/SP', '1961-01-20 00:00:00', 1, 1, 3, 1, 2, 1, NULL),
(3, 8, 'Marcelo Alves Pinto', '49506172811', '48901234', 'SSP/MG', '1983-01-05 00:00:00', 0, 0, 1, 1, 3, 6, 'Engenharia Vale Ltda');
INSERT INTO TAB_PRO (PRO_ISN, PES_ISN, TRE_ISN, AGE_ISN, FIL_ISN, PRO_NUM_CON, PRO_COD_OPE, PRO_NOM_FAV, PRO_COD_CPF_FAV, PRO_TIP_GER_IRRF, PRO_TIP_LEAO, PRO_TIP_DIN, PRO_TIP_CTA_POUP) VALUES
(1, 2, 1, 1, NULL, '123456-7', NULL, 'Maria da Conceição Souza', '28374651946', 1, 0, 0, 0),
(2, 3, 1, 1, NULL, '234567-8', NULL, 'José Carlos Pereira', '39182746591', 1, 0, 0, 0),
(3, 4, 1, 2, NULL, '00012345-6', '013', 'Helena Araújo Pereira', '47291836573', 1, 0, 0, 1),
(4, 5, 3, 1, 1, '98765-4', NULL, 'Construtora São José Ltda', NULL, 0, 0, 0, 0),
(5, 6, 1, 1, NULL, '345678-9', NULL, 'Roberto Ferreira Lima', '51827394609', 1, 1, 0, 0),
(6, 17, 2, NULL, NULL, NULL, NULL, 'Pedro Schmidt', '72943516007', 0, 0, 0, 0),
(7, 18, 1, 2, NULL, '00056789-1', '001', 'Pedro Schmidt', '72943516007', 1, 0, 0, 0);

-- Credit dossier of a tenant with its assets
INSERT INTO TAB_PEC (PEC_ISN, PES_ISN, PES_ISN_USU, TSC_ISN, PEC_DES_END_ANT, PEC_DAT_INI_MOR, PEC_NOM_LOC, PEC_DES_BAN_COC, PEC_DAT_CONS, PEC_DES_SPC, PEC_DES_SER, PEC_OBS) VALUES
(1, 7, 21, 1, 'RUA PARAIBUNA, 80 - CENTRO', '2019-03-01 00:00:00', 'ODETE FARIA', 'BANCO DO BRASIL', '2025-02-18 00:00:00', 'NADA CONSTA', 'NADA CONSTA', 'RENDA COMPROVADA DE 3,5 ALUGUÉIS');
INSERT INTO TAB_PAT (PAT_ISN, PEC_ISN, PAT_TIP, TIM_ISN, PAT_DES_VEI, PAT_DES_MOD_VEI, PAT_DES_PLA, PAT_DAT_FAB, PAT_VAL_VEI, PAT_DES_END, PAT_VAL_IMO, PAT_COD_IMO, PAT_NOM_CAR) VALUES
(1, 1, 2, NULL, 'AUTOMÓVEL', 'SEDAN 1.6 FLEX', 'FKR3B21', 2021, 68000.00, NULL, NULL, NULL, NULL),
(2, 1, 3, 2, NULL, NULL, NULL, NULL, NULL, 'RUA BARÃO DE JACAREÍ, 500 - JACAREÍ', 350000.00, 'MAT. 45.678', '1º CRI DE JACAREÍ');
INSERT INTO TAB_CNP (CNP_ISN, CNP_NUM_CPF_CNPJ) VALUES
(1, '11144477735');
INSERT INTO TAB_NEG (NEG_ISN, PES_ISN) VALUES
(1, 14);
INSERT INTO TAB_CDC (CDC_ISN, CDC_DES, CDC_DAT_REG, CDC_DES_ARQ, CDC_TIP_ARQ, CDC_TIP_VINC, PES_ISN, TDD_ISN, CDC_DAT_DOC) VALUES
(1, 'Holerite de janeiro/2025', '2025-02-18 00:00:00', 'cdc000001.pdf', 0, 2, 7, 2, '2025-02-05 00:00:00');

-- Visitors (prospective clients)
INSERT INTO TAB_CLP (CLP_ISN, CLP_NOM, CLP_NUM_CPF, CLP_DAT, CLP_NUM_FON, CLP_DES_END, CLP_VAL, CLP_TIP_PRE, MCO_ISN, JRN_ISN, PES_ISN, PES_ISN_IND, CLP_OBS) VALUES
(1, 'LUCIANA ARAÚJO', '60670780820', '2026-11-26 00:00:00', '12998001122', 'RUA SETE DE SETEMBRO, 500', 3000.00, 3, 1, 1, 21, NULL, 'PROCURA APARTAMENTO DE 2 QUARTOS NO CENTRO'),
(2, 'OTÁVIO RAMOS', NULL, '2026-12-02 00:00:00', '12998003344', NULL, 2000.00, 4, 2, NULL, 21, 2, NULL);

-- Users and rights: Beatriz is director, Rafael broker and inspector, Henrique lawyer
INSERT INTO TAB_GRU (GRU_ISN, GRU_DES) VALUES
(1, 'CORRETORES');
INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_NOM, USU_NOM_SIS, USU_TIP_USU_DIR, USU_TIP_USU_SUP, USU_TIP_USU_COR, USU_TIP_USU_FUN, USU_TIP_USU_ADV, USU_TIP_USU_VIS, USU_NOM_PALM, USU_OBS, GRU_ISN) VALUES
(1, 20, 'Beatriz Conceição Lima', 'BEATRIZ', 1, 0, 0, 1, 0, 0, NULL, 'DIRETORA', NULL),
(2, 21, 'Rafael Gonçalves', 'RAFAEL', 0, 0, 1, 1, 0, 1, 'PALM-RAFAEL', 'CORRETOR', 1),
(3, 22, 'Henrique Dias Moreira', 'HENRIQUE', 0, 0, 0, 0, 1, 0, NULL, 'ADVOGADO', NULL);
UPDATE TAB_USU SET USU_TIP_USU_GER = 1 WHERE USU_ISN = 1;
INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES
(1, 'TfrmAtualizacao', 'Atualização dos dados do BI'), (2, 'TfrmConfiguracoes', 'Configurações do sincronizador'),
(3, 'XPERMISSAOVISUALIZACAOPESSOAS', 'Visualização de pessoas'),
(4, 'xInclusaoFotosImovel', 'Inclusão de fotos de imóveis'),
(5, 'tfrmCadastroProcessosAdmJur', 'Cadastro de processos administrativos e jurídicos');
INSERT INTO TAB_USF (USF_ISN, USU_ISN, FUN_ISN) VALUES
(1, 2, 3), (2, 2, 4), (3, 3, 5), (4, 3, 3);
INSERT INTO TAB_FNG (FNG_ISN, GRU_ISN, FUN_ISN) VALUES
(1, 1, 3), (2, 1, 4);

-- Property types, characteristics, highlight kinds, suspension reasons, condominium
INSERT INTO TAB_TVR (TVR_ISN, TVR_DES, TVR_DES_VAL_TAG) VALUES
(1, 'RESIDENCIAL', 'Residential'), (2, 'COMERCIAL', 'Commercial');
INSERT INTO TAB_TID (TID_ISN, TID_DES) VALUES
(1, 'Apartamento'), (2, 'Casa'), (3, 'Comercial'), (4, 'Terreno');
INSERT INTO TAB_TOS (TOS_ISN, TOS_DES) VALUES
(1, 'APARTAMENTO'), (2, 'CASA'), (3, 'COMERCIAL'), (4, 'TERRENO');
INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR, TVR_ISN, TID_ISN, TOS_ISN) VALUES
(1, 'APARTAMENTO', 'AP', 1, 1, 1), (2, 'CASA', 'CS', 1, 2, 2), (3, 'LOJA', 'LJ', 2, 3, 3),
(4, 'SALA COMERCIAL', 'SL', 2, 3, 3), (5, 'TERRENO', 'TR', 1, 4, 4);
INSERT INTO TAB_DSC (DSC_ISN, DSC_DES, DSC_DES_TAG_XML_DN, DSC_COD_EXP_OUTROS) VALUES
(1, 'QUARTO(S)', 'dormitorios', 'QTO'), (2, 'SUITES', 'suites', 'STE'), (3, 'VAGA(S) DE GARAGEM', 'garagem', 'VAG'),
(4, 'PROXIMIDADES', NULL, NULL), (5, 'CONDOMINIO', 'condominio', 'CND');
INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_ISN_PAI, CAR_TIP, CAR_DES_UNI, CAR_TIP_OBR_CAD, CAR_TIP_NET) VALUES
(1, 1, 1, NULL, 2, NULL, 1, 1), (2, 1, 2, NULL, 2, NULL, 0, 1), (3, 1, 3, NULL, 2, NULL, 0, 1),
(4, 1, 4, NULL, 4, NULL, 0, 0), (5, 1, 5, NULL, 5, 'R$', 0, 1), (6, 2, 1, NULL, 2, NULL, 1, 1),
(7, 2, 3, NULL, 2, NULL, 0, 1);
INSERT INTO TAB_DCA (DCA_ISN, CAR_ISN, DCA_DES) VALUES
(1, 4, 'ESCOLA'), (2, 4, 'SUPERMERCADO');
-- The house's characteristic trees: bathrooms counted with a group per bathroom (box and
-- floor in each), a pool answered yes or no with its heating, a living room with a note.
INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES
(6, 'BANHEIROS'), (7, 'BOX BLINDEX'), (8, 'PISCINA'), (9, 'AQUECIDA'), (10, 'PISO'), (11, 'SALA DE ESTAR');
INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_ISN_PAI, CAR_TIP, CAR_VAL_MAX, CAR_TIP_DEF, CAR_TIP_OBR_CAD, CAR_TIP_OBR_VIS, CAR_TIP_CMD, CAR_TIP_ANU_ALU, CAR_TIP_ANU_VEN, CAR_TIP_NET, CAR_TIP_NET_PESQ, CAR_TIP_NET_BAS, CAR_TIP_NET_DET, CAR_TIP_TRANS_PALM) VALUES
(8, 2, 6, NULL, 2, 5, NULL, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1), (9, 2, 7, 8, 1, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
(10, 2, 10, 8, 3, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1), (11, 2, 8, NULL, 1, NULL, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 1),
(12, 2, 9, 11, 1, NULL, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), (13, 2, 11, NULL, 4, NULL, NULL, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1),
(14, 3, 3, NULL, 2, NULL, NULL, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0);
INSERT INTO TAB_DCA (DCA_ISN, CAR_ISN, DCA_DES) VALUES
(3, 10, 'CERÂMICA'), (4, 10, 'PORCELANATO');
INSERT INTO TAB_DTE (DTE_ISN, DTE_DES, DTE_TIP_EXIB_PRIM_PAG) VALUES
(1, 'SUPER DESTAQUE', 1), (2, 'DESTAQUE', 0);
INSERT INTO TAB_MSI (MSI_ISN, MSI_DES) VALUES
(1, 'REFORMA'), (2, 'PEDIDO DO PROPRIETÁRIO'), (3, 'PENDÊNCIA JUDICIAL');
INSERT INTO TAB_CDM (CDM_ISN, CDM_NOM, CDM_NOM_SIND, CDM_DES_FON_1, PES_ISN, CDM_VAL, CDM_NUM_DIA_VENC, CDM_VAL_TAX_ADM, CDM_VAL_TAX_LIXO, CDM_VAL_DES_PONT) VALUES
(1, 'Condomínio Edifício São José', 'Álvaro Menezes', '1239221100', 1, 650.00, 10, 5.00, 0.00, 0.00);

-- Properties: rented (1, 2, 3), available and reserved (4), to be inspected (5), returned (6),
-- not contracted (7), being prepared (8), sold (9), suspended (10), a unit of a group (11),
-- paid off with a participation (12)
INSERT INTO TAB_IMO (IMO_ISN, IMO_TIP, IMO_STA, IMO_TIP_SUS, IMO_DES_LOG, IMO_NUM_END, IMO_DES_COM, IMO_DES_BAI, IMO_NUM_CEP, LOG_ISN, LOC_ISN, BAI_ISN, TIM_ISN, FIN_ISN, FIL_ISN, CDM_ISN, CTA_ISN, CON_ISN, IMO_VAL_ALU, IMO_VAL_VEN, IMO_VAL_ARE, IMO_TIP_IPTU_PGTO, DTE_ISN, IMO_COD_ESP, IMO_DAT_LAN, IMO_VAL_CDM) VALUES
(1, 0, 5, 0, 'São José', '1200', 'Apto 41', 'Centro', 12210131, 2, 1, 1, 1, 1, NULL, 1, 1, 1, 2500.00, NULL, 85.5, 1, NULL, 'CI-001', '2025-01-11 00:00:00', 650.00),
(2, 0, 5, 0, 'Paraibuna', '455', NULL, 'Jardim Satélite', 12230000, 6, 1, 4, 2, 1, NULL, NULL, 2, 2, 1800.00, NULL, 120, 0, NULL, 'CI-002', '2025-01-12 00:00:00', NULL),
(3, 0, 5, 0, 'Cassiano Ricardo', '890', 'Loja 2', 'Jardim Aquarius', 12246870, 3, 1, 2, 3, 2, 1, NULL, 3, 3, 4200.00, NULL, 73.25, 1, NULL, 'CI-003', '2025-01-13 00:00:00', NULL),
(4, 0, 4, 0, 'São José', '1200', 'Apto 82', 'Centro', 12210131, 2, 1, 1, 1, 1, NULL, 1, 1, NULL, 2700.00, 520000.00, 85.5, 1, 1, 'CI-004', '2025-01-14 00:00:00', 650.00),
(5, 0, 2, 0, 'Sete de Setembro', '210', NULL, 'Centro', 12210180, 1, 1, 1, 2, 1, NULL, NULL, 4, NULL, 2200.00, NULL, 150, 0, NULL, 'CI-005', '2025-01-15 00:00:00', NULL),
(6, 0, 3, 0, 'Nove de Julho', '77', 'Apto 12', 'Vila Adyana', 12243001, 5, 1, 3, 1, 1, NULL, NULL, 2, NULL, 1500.00, NULL, 62.4, 0, NULL, 'CI-006', '2025-01-16 00:00:00', NULL),
(7, 0, 1, 0, 'Cassiano Ricardo', '1000', 'Sala 5', 'Jardim Aquarius', 12246870, 3, 1, 2, 4, 2, 1, NULL, NULL, NULL, 1300.00, NULL, 40, 0, NULL, 'CI-007', '2025-01-17 00:00:00', NULL),
(8, 0, 0, 0, 'Shishima Hifumi', '3500', 'Lote 14', 'Urbanova', 12244000, 10, 1, 5, 5, 1, NULL, NULL, 6, NULL, NULL, 380000.00, 450, 0, NULL, 'CI-008', '2025-01-18 00:00:00', NULL),
(9, 0, 6, 0, 'Shishima Hifumi', '2800', 'Casa 3', 'Urbanova', 12244000, 10, 1, 5, 2, 1, NULL, NULL, 4, 5, NULL, 480000.00, 210, 0, NULL, 'CI-009', '2025-01-19 00:00:00', NULL),
(10, 0, 4, 1, 'Lédio João Martins', '300', 'Apto 101', 'Kobrasol', 88101000, 7, 3, 6, 1, 1, NULL, NULL, 3, NULL, 2100.00, NULL, 70, 0, NULL, 'CI-010', '2025-01-20 00:00:00', NULL),
(11, 1, 4, 0, 'Cassiano Ricardo', '890', 'Loja 3', 'Jardim Aquarius', 12246870, 3, 1, 2, 3, 2, 1, NULL, 3, NULL, 3900.00, NULL, 68, 0, NULL, 'CI-011', '2025-01-21 00:00:00', NULL),
(12, 0, 7, 0, 'Barão de Jacareí', '500', NULL, 'Centro', 12327000, 9, 7, 8, 2, 1, NULL, NULL, NULL, NULL, NULL, 350000.00, 180, 0, NULL, 'CI-012', '2025-01-22 00:00:00', NULL);
INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, DCA_ISN, IMC_TIP_CON, IMC_QTD, IMC_DES, IMC_VAL) VALUES
(1, 1, 1, NULL, NULL, 2, NULL, NULL), (2, 1, 2, NULL, NULL, 1, NULL, NULL), (3, 1, 3, NULL, NULL, 1, NULL, NULL),
(4, 1, 5, NULL, NULL, NULL, NULL, 650.00), (5, 4, 1, NULL, NULL, 2, NULL, NULL), (6, 4, 2, NULL, NULL, 1, NULL, NULL),
(7, 4, 4, 1, 1, NULL, 'ESCOLA', NULL), (8, 4, 5, NULL, NULL, NULL, NULL, 650.00),
(9, 2, 6, NULL, NULL, 3, NULL, NULL), (10, 2, 7, NULL, NULL, 2, NULL, NULL);
INSERT INTO TAB_IMI (IMI_ISN, IMO_ISN, IMI_NOM, IMI_DES, IMI_NUM, IMI_TIP_DEST, IMI_TIP_EXIB, IMI_DAT) VALUES
(1, 4, 'im000004_01.jpg', 'Sala de estar', 1, 1, 1, '2026-11-06 00:00:00'),
(2, 4, 'im000004_02.jpg', 'Cozinha', 2, 0, 1, '2026-11-06 00:00:00');
INSERT INTO TAB_IDC (IDC_ISN, CND_ISN, IMO_ISN) VALUES
(1, 1, 1), (2, 1, 4);

-- Property groups: the building of São José, 1200 with its two flats (the second exempted
-- from the condominium charge and the administration fee), and the shops of Cassiano
-- Ricardo, 890, with no address of their own; the second condominium is theirs.
INSERT INTO TAB_CDM (CDM_ISN, CDM_NOM, CDM_NOM_SIND, CDM_DES_FON_1, PES_ISN, CDM_VAL, CDM_NUM_DIA_VENC, CDM_VAL_TAX_ADM, CDM_VAL_TAX_LIXO, CDM_VAL_DES_PONT, CDM_DES_FON_2, CDM_DES_CEL, CDM_NOM_CONT, CDM_DES_MAIL_CONT, CDM_DES_END, CDM_TIP_REF, CDM_DIA_REF_PGTO, CDM_TIP_REF_PGTO) VALUES
(2, 'Condomínio Comercial Aquarius', 'Beatriz Lopes', '1239412200', NULL, 380.00, 5, 4.00, 12.50, 10.00, NULL, '12991230001', 'Gerência Aquarius', 'sindico@aquarius.example', 'AV CASSIANO RICARDO, 890 - JARDIM AQUARIUS', 1, 20, 1);
UPDATE TAB_CDM SET CDM_TIP_REF = 2, CDM_DIA_REF_PGTO = 15, CDM_TIP_REF_PGTO = 2, CDM_NOM_CONT = 'Portaria' WHERE CDM_ISN = 1;
INSERT INTO TAB_CND (CND_ISN, CND_DES, CND_COD_LOC, CND_COD_LOG, CND_DES_LOG, CND_NUM_END, CND_DES_COM, CND_COD_BAI, CND_DES_BAI, CND_NUM_CEP) VALUES
(1, 'EDIFÍCIO SÃO JOSÉ', 1, 2, 'São José', 1200, NULL, 1, 'CENTRO', 12210131),
(2, 'CENTRO COMERCIAL AQUARIUS', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO TAB_IDC (IDC_ISN, CND_ISN, IMO_ISN) VALUES
(3, 2, 3), (4, 2, 7);
INSERT INTO TAB_ISE (ISE_ISN, IDC_ISN, TPL_ISN) VALUES
(1, 2, 30), (2, 2, 4), (3, 4, 30);

-- A locality with a CEP per street (Taubaté): its streets with their ranges, two of them
-- sharing the CEP 99999999 under one unifier.
INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, TLC_ISN, LOC_NUM_CEP, LOC_TIP_CEP, LOC_ISN_DIS, LOC_COD_MUN_IBGE) VALUES
(9, 'Taubaté', 1, 1, 12000000, 1, NULL, 3554102);
INSERT INTO TAB_BAI (BAI_ISN, BAI_NOM_ABR, BAI_NOM_EXT, LOC_ISN) VALUES
(9, 'CENTRO', 'Centro', 9), (10, 'JD DAS NAÇÕES', 'Jardim das Nações', 9);
INSERT INTO TAB_LOG (LOG_ISN, LOG_DES_TIP, LOG_DES, LOC_ISN, LOG_ISN_UNI) VALUES
(11, 'R', 'DUQUE DE CAXIAS', 9, 0), (12, 'R', 'DAS PALMEIRAS', 9, 1), (13, 'TV', 'DAS PALMEIRAS', 9, 1);
INSERT INTO TAB_CEP (CEP_ISN, LOG_ISN, CEP_NUM, CEP_NUM_INI, CEP_NUM_FIM, CEP_DES_LAD, BAI_ISN_INI, BAI_ISN_FIM) VALUES
(3, 11, 12010010, 1, 499, 'A', 9, 9), (4, 11, 12010020, 500, 99999, 'P', 9, 10),
(5, 12, 99999999, 1, 99999, 'A', 10, 10), (6, 13, 99999999, 1, 99999, 'A', 10, 10);

-- What the property search filters on: the development of Cassiano Ricardo (11) with its
-- units (3, 7), IPTU, condominium, portal, captador and manager data, occurrence types and
-- occurrences.
INSERT INTO TAB_CLA (CLA_ISN, IMO_ISN, CLA_DES) VALUES
(1, 11, 'Centro Comercial Aquarius');
UPDATE TAB_IMO SET PES_ISN_PRO = 1, IMO_DES_EMP = 'Centro Comercial Aquarius' WHERE IMO_ISN = 11;
UPDATE TAB_IMO SET CLA_ISN = 1, PES_ISN_PRO = 1 WHERE IMO_ISN IN (3, 7);
UPDATE TAB_IMO SET IMO_DES_INSC_IPTU = '104233', IMO_DES_DVINSC_IPTU = '7', IMO_DAT_VEN_IPTU = '2026-02-10 00:00:00',
    IMO_TIP_IPTU_GAR = 1, IMO_TIP_IPTU_REP = 1, IMO_TIP_IPTU_PROP = 1, IMO_TIP_IPTU_INQ = 2,
    IMO_TIP_CDM_CONT_ADM = 1, IMO_TIP_CDM_PAGO_ADM = 1, IMO_TIP_CDM_PC_PROP = 0, IMO_NUM_DIA_VENC_CDM = 10,
    IMO_TIP_DEST = 1, IMO_TIP_DEST_PRIM_PAG = 1, IMO_TIP_ZAP = 1, IMO_TIP_DEST_ZAP = 1, IMO_TIP_VIVA_REAL = 1,
    PES_ISN_CAP = 21, PES_ISN_GER = 20 WHERE IMO_ISN = 1;
UPDATE TAB_IMO SET IMO_DES_INSC_IPTU = '104234', IMO_DES_DVINSC_IPTU = '5', IMO_DAT_VEN_IPTU = '2026-02-10 00:00:00',
    IMO_TIP_IPTU_PROP = 0, IMO_TIP_CDM_CONT_ADM = 0, IMO_TIP_CDM_PAGO_ADM = 0, IMO_TIP_CDM_PC_PROP = 1,
    IMO_NUM_DIA_VENC_CDM = 15, IMO_TIP_VIVA_REAL = 1, IMO_TIP_DEST_VREAL = 1, IMO_TIP_IMOVELWEB = 1,
    PES_ISN_CAP = 21, PES_ISN_GER = 20 WHERE IMO_ISN = 4;
UPDATE TAB_IMO SET IMO_DES_INSC_IPTU = '220871', IMO_DES_DVINSC_IPTU = '1', IMO_DAT_VEN_IPTU = '2026-03-15 00:00:00',
    IMO_TIP_IPTU_INQ = 3, IMO_TIP_ANU_POVO = 1, IMO_TIP_DEST_POVO = 1 WHERE IMO_ISN = 2;
-- The registration assistant's pages of properties 1 and 4: complementary and web data,
-- the location sketch, IPTU and condominium.
UPDATE TAB_IMO SET IMO_TIP_RESP_ENC = 1, IMO_TIP_LANC_ENC_DISP = 0, IMO_TIP_CHV_MAT = 2, FIL_ISN = 1, FIL_ISN_ADM = 1,
    IMO_DES_TXT_DEST = 'Apartamento reformado, dois dormitórios, sacada com vista para a praça.', IMO_TIP_USAR_TXT_DET = 1,
    IMO_DES_TXT_DET = 'Prédio com portaria 24 horas, elevador e uma vaga de garagem coberta.', IMO_NUM_SEQ_PC = 101,
    IMO_TIP_ANU_DN = 1, IMO_DES_TXT_ANU_DN = 'Apartamento no centro, perto de tudo.',
    IMO_DES_LOG_DIR_1 = 'Rua Sete de Setembro', IMO_DES_LOG_DIR_2 = 'Rua Vilaça', IMO_DES_LOG_ESQ_1 = 'Rua Rubião Júnior',
    IMO_DES_LOG_ESQ_2 = 'Rua Humaitá', IMO_DES_LOG_TRAS = 'Rua Coronel José Monteiro', IMO_DES_REF_1 = 'Praça Afonso Pena',
    IMO_DES_REF_2 = 'Catedral', IMO_DES_ONB = 'Linha 101 - Centro', IMO_DES_ONB_ONDE_PEGAR = 'Terminal Central',
    IMO_DES_ONB_ONDE_DESCER = 'Praça Afonso Pena', IMO_DES_NOM_CND = 'Edifício São José',
    IMO_VAL_PRIM_IPTU_PROP = 310.40, IMO_QTD_PAR_EXT_PROP = 9, IMO_VAL_PAR_EXT_PROP = 105.20,
    IMO_VAL_PRIM_IPTU_INQ = 0, IMO_QTD_PAR_EXT_INQ = 0, IMO_VAL_PAR_EXT_INQ = 0, IMO_OBS_IPTU = 'Carnê entregue ao inquilino.',
    IMO_COD_TRIB = '0123401', IMO_TIP_CDM = 1, IMO_TIP_GAR_COND = 1, IMO_COD_TPL_COND = 4, IMO_PCT_SOB_COND = 100,
    IMO_VAL_TAX_LIXO = 0, IMO_PCT_TAX_LIXO_COND = 0 WHERE IMO_ISN = 1;
UPDATE TAB_IMO SET IMO_TIP_RESP_ENC = 0, IMO_TIP_LANC_ENC_DISP = 1, IMO_TIP_CHV_MAT = 1, IMO_TIP_ANU_DN = 0,
    IMO_DES_LOG_DIR_1 = 'Rua Sete de Setembro', IMO_DES_LOG_ESQ_1 = 'Rua Rubião Júnior', IMO_DES_LOG_TRAS = 'Rua Coronel José Monteiro',
    IMO_DES_REF_1 = 'Praça Afonso Pena', IMO_DES_NOM_CND = 'Edifício São José',
    IMO_VAL_PRIM_IPTU_PROP = 980.00, IMO_QTD_PAR_EXT_PROP = 0, IMO_VAL_PAR_EXT_PROP = 0, IMO_TIP_IPTU_PGTO = 1,
    IMO_TIP_CDM = 1, IMO_TIP_GAR_COND = 0, IMO_COD_TPL_COND = 4, IMO_PCT_SOB_COND = 100 WHERE IMO_ISN = 4;
INSERT INTO TAB_TOI (TOI_ISN, TOI_DES) VALUES
(1, 'MANUTENÇÃO'), (2, 'RECLAMAÇÃO DE VIZINHO');
INSERT INTO TAB_OIM (OIM_ISN, IMO_ISN, OIM_DAT, PES_ISN, PES_ISN_RESP, OIM_DES_001, OIM_STA, OIM_TIP, OIM_TIP_CNF, TOI_ISN) VALUES
(1, 1, '2026-10-05 14:30:00', 20, 21, 'Vazamento no banheiro social', 2, 2, 0, 1),
(2, 1, '2026-11-03 09:00:00', 20, NULL, 'Verificada a taxa de condomínio de novembro', 3, 3, 0, NULL),
(3, 6, '2026-09-18 16:45:00', 21, NULL, 'Barulho após as 22h', 0, 0, 0, 2);
INSERT INTO TAB_OIM (OIM_ISN, IMO_ISN, OIM_DAT, PES_ISN, PES_ISN_RESP, OIM_DES_001, OIM_STA, OIM_TIP, OIM_DES_PAR_001, OIM_TIP_CNF, OIM_DAT_CANC, TOI_ISN) VALUES
(4, 1, '2026-11-10 11:15:00', 21, 20, 'Inquilino pede a troca do portão da garagem', 1, 1, 'Proprietário não autorizou', 0, '2026-11-12 00:00:00', 1),
(5, 1, '2026-12-01 08:30:00', 20, 21, 'Acompanhar o técnico do gás na vistoria', 0, 2, NULL, 0, NULL, 1);

-- Keys of property 4: lent to a visitor and given back
INSERT INTO TAB_CHV (CHV_ISN, IMO_ISN, CHV_QTD, STC_ISN, FIL_ISN, USU_ISN, PES_ISN, CLP_ISN, PES_ISN_OPE, CHV_DAT_SES, CHV_DAT_PRV_DEV, CHV_DAT_DEV, CHV_OBS) VALUES
(1, 4, 2, 1, NULL, 2, NULL, NULL, 21, '2026-11-28 10:05:00', '2026-11-28 18:00:00', '2026-11-29 09:40:00', 'Chaves da portaria e do apartamento');
INSERT INTO TAB_HCH (HCH_ISN, IMO_ISN, FIL_ISN, HCH_DAT, HCH_TIP_MOV, HCH_QTD, STC_ISN, USU_ISN, PES_ISN, CLP_ISN, PES_ISN_OPE, HCH_OBS) VALUES
(1, 4, NULL, '2026-11-28 10:05:00', 1, 2, 4, NULL, NULL, 1, 21, 'Visita ao apartamento'),
(2, 4, NULL, '2026-11-29 09:40:00', 2, 2, 1, 2, NULL, NULL, 21, NULL);
INSERT INTO TAB_VIS (VIS_ISN, IMO_ISN, VIS_DAT, PES_ISN, VIS_STA, VIS_TIP_VIS, VIS_DAT_AGE) VALUES
(1, 4, '2026-11-05 00:00:00', 21, 1, 1, '2026-11-05 00:00:00'), (2, 6, NULL, 21, 0, 2, '2026-12-21 14:00:00');
-- The house's characteristics (2 bathrooms, a heated pool), the values of the inspection of
-- property 4 with a room's note, the tenant's own remark, and the parking of the development.
INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, DCA_ISN, IMC_TIP_CON, IMC_QTD, IMC_NUM_SEQ) VALUES
(11, 2, 8, NULL, NULL, 2, NULL), (12, 2, 9, NULL, 1, NULL, 1), (13, 2, 10, 3, NULL, NULL, 1),
(14, 2, 9, NULL, 0, NULL, 2), (15, 2, 11, NULL, 1, NULL, NULL), (16, 2, 12, NULL, 1, NULL, NULL);
INSERT INTO TAB_CAV (CAV_ISN, VIS_ISN, CAR_ISN, DCA_ISN, CAV_TIP_CON, CAV_QTD, CAV_DES, CAV_NUM_SEQ, CAV_TIP_RES, CAV_OBS) VALUES
(1, 1, 1, NULL, NULL, 2, NULL, NULL, 0, 'Janelas com vidros trincados'), (2, 1, 3, NULL, NULL, 1, NULL, NULL, 0, NULL);
INSERT INTO TAB_OVV (OVV_ISN, CAV_ISN, OVV_NUM_SEQ, OVV_OBS, OVV_OBS_EXT) VALUES
(1, 1, 0, 'Janelas com vidros trincados', NULL);
INSERT INTO TAB_OVI (OVI_ISN, VIS_ISN, CAR_ISN, OVI_NUM_SEQ, OVI_OBS) VALUES
(1, 1, 1, NULL, 'Inquilino relata infiltração no quarto');
INSERT INTO TAB_CCL (CCL_ISN, CLA_ISN, CAR_ISN, CCL_QTD) VALUES
(1, 1, 14, 20);
INSERT INTO TAB_SUS (SUS_ISN, IMO_ISN, SUS_DAT_MOV, SUS_TIP_MOV, MSI_ISN, USU_ISN) VALUES
(1, 10, '2026-09-01 11:20:00', 1, 1, 1);

-- Reservations of property 4: one valid to the end of 2026, one expired
INSERT INTO TAB_RES (RES_ISN, PES_ISN, CLP_ISN, PES_ISN_COR, RES_DAT_REG, RES_DAT_VAL, RES_STA, RES_TIP) VALUES
(1, NULL, 1, 21, '2026-12-10 16:30:00', '2026-12-31 23:59:00', 1, 1),
(2, 16, NULL, 21, '2026-11-20 09:00:00', '2026-11-30 18:00:00', 1, 1);
INSERT INTO TAB_IMR (IMR_ISN, RES_ISN, IMO_ISN) VALUES
(1, 1, 4), (2, 2, 4);

-- Rent and sale contracts
INSERT INTO TAB_TCN (TCN_ISN, TCN_NOM) VALUES
(2, 'VENDA'), (3, 'LOCAÇÃO');
INSERT INTO TAB_SCN (SCN_ISN, SCN_NOM) VALUES
(1, 'NORMAL'), (2, 'EM COBRANÇA JUDICIAL');
INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES
(1, 'MENSAL', 1), (2, 'TRIMESTRAL', 3), (3, 'SEMESTRAL', 6), (4, 'ANUAL', 12), (5, 'SEM REAJUSTE', 0);
INSERT INTO TAB_IND (IND_ISN, IND_NOM, IND_SIG, PER_ISN, TPI_ISN, IND_DAT_MAX) VALUES
(1, 'ÍNDICE GERAL DE PREÇOS - MERCADO', 'IGP-M', 1, 1, '2026-12-01 00:00:00'),
(2, 'ÍNDICE NACIONAL DE PREÇOS AO CONSUMIDOR AMPLO', 'IPCA', 1, 1, '2026-12-01 00:00:00'),
(3, 'UNIDADE FISCAL DO ESTADO', 'UFESP', 4, 0, '2026-01-01 00:00:00');
INSERT INTO TAB_CON (CON_ISN, CON_NOM, TCN_ISN, FIN_ISN, SCN_ISN, PES_ISN_IND, CON_STA, CON_DAT_PRO, CON_DAT_APR, CON_DAT_ENT, CON_DAT_FIM_CTR, CON_DAT_FIM, CON_DAT_INI_COR, IND_ISN, PER_ISN, BCO_ISN, CON_TIP_REJ, CON_TIP_FIA, CON_NUM_DIA_VEN, CON_NUM_PRZ, CON_TIP_END_COB, CON_VAL_JUR, CON_VAL_MUL, CON_PCT_COM, CON_TIP_CAU, CON_VAL_CAU, CON_DES_CAU, CON_DAT_VEN_FIA, CON_NOM_EMI, CON_VAL_ORI, CON_VAL_ENT, CON_OBS) VALUES
(1, 'L000001/2025', 3, 1, 1, 21, 2, '2025-02-20 00:00:00', '2025-02-25 00:00:00', '2025-03-01 00:00:00', '2028-02-29 00:00:00', NULL, '2025-03-01 00:00:00', 1, 4, 1, 1, 1, 10, 36, 2, 1.00, 10.00, 10.00, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
(2, 'L000002/2025', 3, 1, 1, NULL, 2, '2025-05-10 00:00:00', '2025-05-15 00:00:00', '2025-06-01 00:00:00', '2027-05-31 00:00:00', NULL, '2025-06-01 00:00:00', 2, 4, 1, 1, 1, 5, 24, 2, 1.00, 10.00, 10.00, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
(3, 'L000003/2025', 3, 2, 1, 13, 2, '2025-08-01 00:00:00', '2025-08-05 00:00:00', '2025-08-15 00:00:00', '2030-08-14 00:00:00', NULL, NULL, NULL, 5, 2, 0, 1, 15, 60, 2, 1.00, 10.00, 10.00, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
(4, 'L000004/2025', 3, 1, 2, NULL, 5, '2025-01-05 00:00:00', '2025-01-08 00:00:00', '2025-01-10 00:00:00', '2027-01-09 00:00:00', '2025-11-30 00:00:00', NULL, NULL, 5, 1, 0, 4, 1, 24, 2, 1.00, 10.00, 10.00, 1, 4500.00, 'Três aluguéis em depósito', NULL, NULL, NULL, NULL, 'Rescindido por falta de pagamento'),
(5, 'VEN-0001/2025', 2, 1, 1, 21, 2, '2025-07-01 00:00:00', '2025-07-10 00:00:00', '2025-07-10 00:00:00', '2027-07-20 00:00:00', NULL, NULL, NULL, NULL, 1, 0, 0, 20, 24, 1, 1.00, 2.00, 6.00, NULL, NULL, NULL, NULL, NULL, 480000.00, 96000.00, NULL),
(6, 'L000005/2026', 3, 1, 1, 21, 1, '2026-11-20 00:00:00', NULL, NULL, NULL, NULL, NULL, 1, 4, NULL, 1, 2, 10, 30, 2, 1.00, 10.00, 10.00, NULL, NULL, NULL, '2027-11-30 00:00:00', 'Seguradora Paulista S.A.', NULL, NULL, 'Proposta aguardando aprovação do cadastro');
INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT, CLC_TIP_ATV) VALUES
(1, 1, 7, 1, 1), (2, 1, 8, 0, 1), (3, 2, 10, 1, 1), (4, 3, 12, 1, 1), (5, 4, 14, 1, 1), (6, 5, 15, 1, 1),
(7, 6, 16, 1, 1);
INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_VAL, UNC_VAL_DES, UNC_VAL_DES_PON, UNC_DAT_FIM, UNC_TIP_OCOR) VALUES
(1, 1, 1, 2500.00, 0.00, 0.00, NULL, NULL), (2, 2, 2, 1800.00, 0.00, 0.00, NULL, NULL),
(3, 3, 3, 4200.00, 0.00, 100.00, NULL, NULL), (4, 4, 6, 1500.00, 0.00, 0.00, '2025-11-30 00:00:00', 5),
(5, 5, 9, 480000.00, 0.00, 0.00, NULL, NULL), (6, 6, 4, 2700.00, 0.00, 0.00, NULL, NULL);
INSERT INTO TAB_FIA (FIA_ISN, CON_ISN, PES_ISN) VALUES
(1, 1, 9), (2, 2, 6), (3, 3, 11), (4, 3, 13);
-- Monthly instalments (the plan's period); the contract's own period is its adjustment.
INSERT INTO TAB_PLC (PLC_ISN, CON_ISN, PLC_QTD, PLC_VAL, PLC_VCT, PLC_DIA, PLC_TIP_FIX, PER_ISN) VALUES
(1, 1, 36, 2500.00, '2025-04-10 00:00:00', 10, 0, 1), (2, 2, 24, 1800.00, '2025-07-05 00:00:00', 5, 0, 1),
(3, 3, 60, 4200.00, '2025-09-15 00:00:00', 15, 1, 1), (4, 4, 24, 1500.00, '2025-02-01 00:00:00', 1, 1, 1),
(5, 5, 24, 16000.00, '2025-08-20 00:00:00', 20, 1, 1), (6, 6, 30, 2700.00, '2027-01-10 00:00:00', 10, 0, 1);
INSERT INTO TAB_RPE (RPE_ISN, CON_ISN, TPL_ISN, RPE_TIP_RES, RPE_TIP_CRI, RPE_TIP_ANT) VALUES
(1, 1, 30, 2, 0, 0), (2, 1, 31, 2, 0, 0);
INSERT INTO TAB_RPE (RPE_ISN, CON_ISN, TPL_ISN, RPE_TIP_RES, RPE_TIP_CRI, RPE_TIP_ANT) VALUES
(3, 2, 30, 1, 0, 0);
INSERT INTO TAB_MOD (MOD_ISN, MOD_NOM, MOD_NOM_DOC, TCN_ISN) VALUES
(1, 'LOCAÇÃO RESIDENCIAL', 'LocacaoResidencial.docx', 3), (2, 'ADMINISTRAÇÃO DE IMÓVEIS', 'Administracao.docx', 1);
INSERT INTO TAB_PAR (PAR_ISN, MOD_ISN, PAR_DES, PAR_TIP, PAR_VAL_DEF) VALUES
(1, 1, 'PRAZO_MESES', 4, 30), (2, 2, 'TAXA_ADM', 5, 10);
INSERT INTO TAB_PCL (PCL_ISN, CON_ISN, PAR_ISN, PCL_NUM_SEQ, PCL_VAL) VALUES
(1, 1, 1, 1, 36);
-- The rent model's other parameters, one of each kind (clause, text, list, quantity), with
-- the values of the first rent contract: its document fills every one of them.
INSERT INTO TAB_PAR (PAR_ISN, MOD_ISN, PAR_DES, PAR_TIP, PAR_VAL_DEF) VALUES
(3, 1, 'CLAUSULA_ANIMAIS', 1, NULL), (4, 1, 'FORO', 2, NULL), (5, 1, 'BENFEITORIAS', 3, NULL),
(6, 1, 'VAGAS_GARAGEM', 5, NULL);
INSERT INTO TAB_PCL (PCL_ISN, CON_ISN, PAR_ISN, PCL_NUM_SEQ, PCL_DES_TEX, PCL_VAL) VALUES
(2, 1, 3, 1, 'SIM', NULL), (3, 1, 4, 1, 'Comarca de São José dos Campos', NULL),
(4, 1, 5, 0, 'Pintura nova em todos os cômodos', NULL), (5, 1, 5, 1, 'Piso laminado na sala', NULL),
(6, 1, 6, 1, NULL, 2);
INSERT INTO TAB_PCA (PCA_ISN, CTA_ISN, PAR_ISN, PCA_NUM_SEQ, PCA_VAL) VALUES
(1, 1, 2, 1, 10);
-- Contracts of the wizard in the statuses it shows: in preparation, renegotiated with the
-- proposal that renegotiates it, closed and blocked; brokers and the banks' collection
-- agreements of its lookups; a commercial activity of a commercial unit.
INSERT INTO TAB_CON (CON_ISN, CON_NOM, TCN_ISN, FIN_ISN, SCN_ISN, CON_ISN_PAI, CON_STA, CON_DAT_PRO, CON_DAT_FIM_CTR, CON_TIP_FIA, CON_TIP_REJ, CON_TIP_CAL, CON_TIP_COM, CON_QTD_PAR_REN, CON_OBS) VALUES
(31, 'L000031/2026', 3, 1, 0, NULL, 0, '2026-12-01 00:00:00', NULL, 0, 0, NULL, 0, 0, 'Em elaboração'),
(32, 'L000032/2024', 3, 1, 1, NULL, 4, '2024-03-01 00:00:00', '2026-02-28 00:00:00', 1, 1, 1, 0, 0, 'Renegociado pelo contrato L000033/2026'),
(33, 'L000033/2026', 3, 1, 0, 32, 1, '2026-03-01 00:00:00', '2028-02-29 00:00:00', 1, 1, 1, 0, 0, 'Renegociação do contrato L000032/2024'),
(34, 'VEN-0034/2024', 2, 1, 1, NULL, 6, '2024-05-10 00:00:00', '2025-05-10 00:00:00', 0, 0, 0, 1, 0, 'Venda quitada'),
(35, 'L000035/2025', 4, 1, 1, NULL, 7, '2025-12-15 00:00:00', '2026-01-15 00:00:00', 4, 0, 1, 0, 0, 'Temporada bloqueada');
INSERT INTO TAB_TCN (TCN_ISN, TCN_NOM) VALUES
(4, 'LOCAÇÃO TEMPORADA');
INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT, CLC_TIP_ATV) VALUES
(31, 31, 17, 1, 1), (32, 32, 18, 1, 1), (33, 33, 18, 1, 1), (34, 34, 19, 1, 1), (35, 35, 20, 1, 1);
INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_VAL, UNC_VAL_DES, UNC_VAL_DES_PON, UNC_DAT_FIM, UNC_TIP_OCOR) VALUES
(31, 31, 7, 1300.00, 0.00, 0.00, NULL, NULL), (32, 32, 5, 2000.00, 0.00, 0.00, '2026-02-28 00:00:00', 4),
(33, 33, 5, 2200.00, 0.00, 0.00, NULL, NULL), (34, 34, 12, 350000.00, 0.00, 0.00, '2025-05-10 00:00:00', 6),
(35, 35, 8, 900.00, 0.00, 0.00, '2026-01-15 00:00:00', 7);
INSERT INTO TAB_FIA (FIA_ISN, CON_ISN, PES_ISN) VALUES
(31, 32, 19), (32, 33, 19);
INSERT INTO TAB_COR (COR_ISN, PES_ISN, COR_NOM) VALUES
(1, 21, 'CORRETOR DA CASA');
INSERT INTO TAB_COB (COB_ISN, AGE_ISN) VALUES
(1, 1), (2, 2);
INSERT INTO TAB_ATU (ATU_ISN, ATC_ISN, UNC_ISN, ATU_TIP_PRIN) VALUES
(1, 1, 3, 1);
INSERT INTO TAB_IDS (IDS_ISN, CON_ISN, CTA_ISN, PES_ISN, IDS_DAT, IDS_QTD_PTO, IDS_TIP_CTR, IDS_STA) VALUES
(1, 1, NULL, 21, '2025-02-25 00:00:00', 10, 3, 1);
INSERT INTO TAB_CRM (CRM_ISN, CRM_TIP, CRM_STA, CRM_TIP_FASE, CRM_DAT, IMO_ISN, PES_ISN, PES_ISN_RESP, CLP_ISN) VALUES
(1, 2, 1, 9, '2026-11-29 09:45:00', 4, 21, 21, 1);
INSERT INTO TAB_ORM (ORM_ISN, CRM_ISN, TOC_ISN, ORM_TIP, ORM_STA, ORM_DAT, ORM_DES) VALUES
(1, 1, 21, 2, 0, '2026-11-29 09:45:00', 'Analisar cadastro/proposta');
-- CRM: the occurrence types, and a process of each other kind (acquisition, termination, search)
INSERT INTO TAB_TOC (TOC_ISN, TOC_DES) VALUES
(1, 'CRIAÇÃO DE PROCESSO'), (2, 'MUDANÇA DE FASE'), (4, 'ENCERRAMENTO DE PROCESSO '),
(9, 'REALIZAR CTR LOCACAO'), (10, ' REALIZAR VISTORIA DE IMÓVEL '), (11, 'AGENDAMENTO DE VISTORIA '),
(12, 'GERAR CONTA DE MANUTENÇÃO '), (17, 'AVALIAÇÃO DO IMÓVEL'), (18, 'APROVAÇÃO DA CAPTAÇÃO'),
(19, 'COLOCAÇÃO DE PLACA'), (20, 'LIBERAR CHAVES'), (21, 'Analisar cadastro/proposta'),
(23, 'VISITA AO IMÓVEL'), (24, 'RETORNO AO CLIENTE'), (25, 'ENVIO DE PROPOSTA'),
(29, 'VERIFICAR PENDÊNCIA JURÍDICA'), (30, 'Resolver pendências juridicas'), (31, 'Liberar imovel p/locacao'),
(32, 'Cadastro reprovado'), (33, 'VISTORIA DE SAÍDA REALIZADA'), (34, 'Realizar contrato de Adm.'),
(36, 'CONTATO COM O CLIENTE');
INSERT INTO TAB_CRM (CRM_ISN, CRM_TIP, CRM_STA, CRM_TIP_FASE, CRM_DAT, CRM_DAT_ENC, IMO_ISN, CON_ISN, PES_ISN, PES_ISN_RESP, CLP_ISN) VALUES
(2, 1, 0, 1, '2026-12-02 10:30:00', NULL, 5, NULL, 21, 21, 2),
(3, 3, 0, 16, '2025-11-30 14:00:00', NULL, NULL, 4, 21, 21, NULL),
(4, 4, 2, NULL, '2026-10-05 16:20:00', '2026-10-12 00:00:00', NULL, NULL, 21, 21, NULL);
INSERT INTO TAB_ORM (ORM_ISN, CRM_ISN, TOC_ISN, PES_ISN, PES_ISN_RESP, ORM_TIP, ORM_STA, ORM_TIP_CONF, ORM_DAT, ORM_DES) VALUES
(2, 2, 1, 21, 21, 1, 0, 0, '2026-12-02 10:30:00', 'CRIAÇÃO DE PROCESSO para o processo Nº 00000002'),
(3, 2, 18, 21, 21, 2, 0, 0, '2026-12-02 10:31:00', 'APROVAÇÃO DA CAPTAÇÃO para o processo Nº 00000002'),
(4, 3, 1, 21, 21, 1, 0, 0, '2025-11-30 14:00:00', 'CRIAÇÃO DE PROCESSO para o processo Nº 00000003'),
(5, 3, 2, 21, 21, 1, 0, 0, '2025-11-30 14:00:00', 'VISTORIA SAÍDA para o processo Nº 00000003'),
(6, 3, 11, 21, 21, 2, 0, 0, '2025-11-30 14:00:00', 'AGENDAMENTO DE VISTORIA  para o processo Nº 00000003'),
(7, 4, 1, 21, 21, 1, 0, 0, '2026-10-05 16:20:00', 'CRIAÇÃO DE PROCESSO para o processo Nº 00000004'),
(8, 4, 4, 21, 21, 1, 0, 0, '2026-10-12 09:00:00', 'ENCERRAMENTO DE PROCESSO  para o processo Nº 00000004');
INSERT INTO TAB_DDI (DDI_ISN, CON_ISN, DDI_DES_END_ATU, DDI_DES_CONTATO, DDI_TIP_QUIT_ALU, DDI_TIP_QUIT_IPTU, DDI_TIP_QUIT_COND, DDI_TIP_QUIT_AGUA, DDI_TIP_QUIT_LUZ, DDI_TIP_CORTE_LUZ) VALUES
(1, 4, 'Rua das Acácias, 45 - Jacareí', '12981112233', 0, 1, 2, 1, 1, 0);
INSERT INTO TAB_MDI (MDI_ISN, MDI_DES) VALUES
(1, 'MUDANÇA DE CIDADE'),
(2, 'COMPRA DE IMÓVEL PRÓPRIO'),
(3, 'VALOR DO ALUGUEL');

-- Administration contracts, owners and shares, properties, fee history
INSERT INTO TAB_CTA (CTA_ISN, CTA_DES, CTA_STA, CTA_DAT, CTA_DAT_APR, CTA_TIP_CON, CTA_TIP_ALU, CTA_ISN_NEG, CTA_VAL_COM_ALU, CTA_VAL_COM_VEN, CTA_TIP_COM_ENC, CTA_TIP_GAR_ILIM, CTA_QTD_MES_GAR, CTA_NUM_DIA) VALUES
(1, 'A000001/2025', 2, '2025-01-15 00:00:00', '2025-01-20 00:00:00', 0, 0, 0, 10.00, 6.00, 0, 0, 0, 15),
(2, 'A000002/2025', 2, '2025-04-10 00:00:00', '2025-04-12 00:00:00', 0, 1, 0, 10.00, 6.00, 0, 0, 12, 15),
(3, 'A000003/2025', 2, '2025-06-20 00:00:00', '2025-06-25 00:00:00', 2, 0, 0, 10.00, 6.00, 0, 0, 0, 15),
(4, 'A000004/2025', 2, '2025-03-05 00:00:00', '2025-03-06 00:00:00', 0, 0, 0, 10.00, 6.00, 0, 0, 0, 15),
(5, 'A000005/2025', 6, '2025-02-01 00:00:00', '2025-02-03 00:00:00', 0, 0, 0, 10.00, 6.00, 0, 0, 0, 15),
(6, 'A000006/2026', 1, '2026-12-01 00:00:00', NULL, 0, 0, 0, 10.00, 6.00, 0, 0, 0, 15);
-- The advertising of the second contract's properties is not the agency's cost.
UPDATE TAB_CTA SET CTA_TIP_ANU_ALU = 0 WHERE CTA_ISN = 2;
UPDATE TAB_CTA SET CTA_TIP_ANU_ALU = 1 WHERE CTA_ISN <> 2;
-- Advertising debits: the fourth contract charges its owner for rent advertising on a
-- rescission and never for sale advertising; the sixth when the property is let or sold.
UPDATE TAB_CTA SET CTA_TIP_DEB_ANL = 4, CTA_TIP_DEB_ANV = 2 WHERE CTA_ISN = 4;
UPDATE TAB_CTA SET CTA_TIP_DEB_ANL = 3, CTA_TIP_DEB_ANV = 3, CTA_VAL_ANU_ALU = 90.00 WHERE CTA_ISN = 6;
UPDATE TAB_CTA SET CTA_TIP_DEB_PLA = 0, CTA_TIP_RES = 0, CTA_TIP_ENC = 0, CTA_TIP_COM_VIS = 0 WHERE CTA_TIP_DEB_PLA IS NULL;
INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES
(1, 1, 2, 100.0), (2, 2, 3, 50.0), (3, 2, 4, 50.0), (4, 3, 5, 100.0), (5, 4, 6, 100.0), (6, 5, 17, 100.0),
(7, 6, 18, 100.0);
INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_DAT_INI, IMN_DAT_FIM, IMN_TIP_OCOR, IMN_VAL_TAX_ADM, IMN_QTD_CHV) VALUES
(1, 1, 1, '2025-01-20 00:00:00', NULL, NULL, 8.00, 2), (2, 1, 4, '2025-01-20 00:00:00', NULL, NULL, 10.00, 2),
(3, 2, 2, '2025-04-12 00:00:00', NULL, NULL, 10.00, 2), (4, 2, 6, '2025-04-12 00:00:00', NULL, NULL, 10.00, 2),
(5, 3, 3, '2025-06-25 00:00:00', NULL, NULL, 10.00, 2), (6, 3, 10, '2025-06-25 00:00:00', NULL, NULL, 10.00, 2),
(7, 3, 11, '2025-06-25 00:00:00', NULL, NULL, 10.00, 2), (8, 4, 5, '2025-03-06 00:00:00', NULL, NULL, 10.00, 2),
(9, 4, 9, '2025-03-06 00:00:00', NULL, NULL, 10.00, 2),
(10, 5, 7, '2025-02-03 00:00:00', '2025-10-31 00:00:00', 6, 10.00, 2),
(11, 6, 8, '2026-12-01 00:00:00', NULL, NULL, 10.00, 2);
-- Where the keys are: with the tenant or buyer of a let or sold property, else at the agency.
UPDATE TAB_IMN SET IMN_TIP_LOC_CHV = 1;
UPDATE TAB_IMN SET IMN_TIP_LOC_CHV = 6 WHERE IMN_DAT_FIM IS NULL AND IMO_ISN IN
  (SELECT U.IMO_ISN FROM TAB_UNC U INNER JOIN TAB_CON C ON C.CON_ISN = U.CON_ISN WHERE C.CON_STA = 2 AND U.UNC_DAT_FIM IS NULL);
-- Interest and fine of late rents go to the owners, as the agency's parameters say.
UPDATE TAB_CTA SET CTA_TIP_REP_JUR = 1, CTA_TIP_REP_MUL = 1;
-- Rent and sale contracts: billed through their collection institution when they name one,
-- else paid at the agency; the renewal count is the plan's count once approved, 0 before.
UPDATE TAB_CON SET CON_TIP_PGT = 0 WHERE BCO_ISN IS NOT NULL;
UPDATE TAB_CON SET CON_TIP_PGT = 1 WHERE BCO_ISN IS NULL;
UPDATE TAB_CON SET CON_QTD_PAR_REN = (SELECT P.PLC_QTD FROM TAB_PLC P WHERE P.CON_ISN = TAB_CON.CON_ISN)
  WHERE CON_QTD_PAR_REN IS NULL AND CON_STA >= 2;
UPDATE TAB_CON SET CON_QTD_PAR_REN = 0 WHERE CON_QTD_PAR_REN IS NULL;
UPDATE TAB_CON SET CON_TIP_END_COB = 2 WHERE CON_TIP_END_COB IS NULL;
-- Adjusted by the index once a year.
UPDATE TAB_CON SET IND_ISN = 1, PER_ISN = 4 WHERE CON_TIP_REJ = 1 AND PER_ISN IS NULL;
INSERT INTO TAB_HAT (HAT_ISN, IMN_ISN, HAT_DAT, HAT_VAL_TAX) VALUES
(1, 1, '2025-01-20 00:00:00', 10.00), (2, 1, '2026-01-01 00:00:00', 8.00);
INSERT INTO TAB_CEX (CEX_ISN, CTA_ISN, CEX_NUM_PAR, CEX_VAL) VALUES
(1, 3, 1, 500.00);

-- Entry types (keys 1, 2, 3, 4, 5, 15, 19 and 23 are fixed) and their groups by nature
INSERT INTO TAB_TPL (TPL_ISN, TPL_DES, TPL_TIP, TPL_TIP_PODE_INC, TPL_TIP_PODE_ALT, TPL_TIP_PODE_EXC, TPL_TIP_PODE_LANC, TPL_TIP_COM, TPL_TIP_CAL_CPMF_DEB_PRO, TPL_DES_CTA_CTB, TPL_NUM_SEQ_PC) VALUES
(1, 'PARCELA DE VENDA', 2, 1, 1, 1, 1, 0, 0, '3.1.01', 1), (2, 'ALUGUEL', 2, 1, 1, 1, 1, 0, 0, '3.1.02', 2),
(3, 'PRESTAÇÃO DE CONTAS', 0, 1, 1, 1, 1, 0, 0, '3.1.03', 3),
(4, 'TAXA DE ADMINISTRAÇÃO', 0, 1, 1, 1, 1, 1, 0, '3.1.04', 4),
(5, 'COMISSÃO EXTRA', 0, 1, 1, 1, 1, 1, 0, '3.1.05', 5), (15, 'IRRF', 0, 1, 1, 1, 1, 0, 0, '3.1.15', 6),
(19, 'PAGAMENTO DE COMISSÃO', 0, 1, 1, 1, 1, 1, 0, '3.1.19', 7),
(23, 'PARTICIPAÇÃO', 2, 1, 1, 1, 1, 0, 0, '3.1.23', 8), (30, 'CONDOMINIO', 1, 1, 1, 1, 1, 0, 0, '3.1.30', 9),
(31, 'IPTU', 1, 1, 1, 1, 1, 0, 0, '3.1.31', 10), (32, 'MANUTENÇÃO', 0, 1, 1, 1, 1, 0, 0, '3.1.32', 11),
(33, 'TARIFA BANCÁRIA', 0, 1, 1, 1, 1, 0, 0, '3.1.33', 12),
(34, 'SEGURO INCÊNDIO', 1, 1, 1, 1, 1, 0, 0, '3.1.34', 13),
(35, 'HONORÁRIOS ADVOCATÍCIOS', 0, 1, 1, 1, 1, 0, 0, '3.1.35', 14),
(36, 'TAXA DE VISTORIA', 0, 1, 1, 1, 1, 0, 0, '3.1.36', 15);
INSERT INTO TAB_GRC (GRC_ISN, GRC_DES, GRC_TIP_NAT) VALUES
(1, 'RECEITAS DE LOCAÇÃO', 2), (2, 'RECEITAS DE VENDAS', 2), (3, 'RECEITAS ADMINISTRATIVAS', 2),
(4, 'ENCARGOS RECEBIDOS', 2), (5, 'REPASSES A PROPRIETÁRIOS', 1), (6, 'DESPESAS OPERACIONAIS', 1),
(7, 'ENCARGOS PAGOS', 1), (8, 'COMISSÕES PAGAS', 1), (9, 'DESPESAS JURÍDICAS', 1);
INSERT INTO TAB_TGR (TGR_ISN, TPL_ISN, GRC_ISN) VALUES
(1, 2, 1), (2, 1, 2), (3, 23, 2), (4, 4, 3), (5, 5, 3), (6, 33, 3), (7, 36, 3), (8, 30, 4), (9, 31, 4), (10, 34, 4),
(11, 3, 5), (12, 2, 5), (13, 32, 6), (14, 33, 6), (15, 30, 7), (16, 31, 7), (17, 19, 8), (18, 35, 9);
INSERT INTO TAB_LIT (LIT_ISN, CTA_ISN, TPL_ISN) VALUES
(1, 3, 31);

-- Legal collection of the rescinded contract 4
INSERT INTO TAB_TPA (TPA_ISN, TPA_DES) VALUES
(1, 'AÇÃO DE DESPEJO POR FALTA DE PAGAMENTO'), (2, 'AÇÃO DE COBRANÇA');
INSERT INTO TAB_TIE (TIE_ISN, TIE_DES) VALUES
(1, 'RITO SUMÁRIO'), (2, 'RITO ORDINÁRIO');
INSERT INTO TAB_LPC (LPC_ISN, LPC_DES, LPC_DES_CONT) VALUES
(1, '2ª VARA CÍVEL DE SÃO JOSÉ DOS CAMPOS', 'Fórum, Avenida Salmão, 678');
INSERT INTO TAB_OFJ (OFJ_ISN, OFJ_NOM, OFJ_NUM_TEL) VALUES
(1, 'Alberto Nunes', '1239471000');
INSERT INTO TAB_TIO (TIO_ISN, TIO_DES, TIO_TIP) VALUES
(1, 'INÍCIO DE PROCESSO ADMINISTRATIVO', 1), (5, 'ENCERRAMENTO DE PROCESSO', 1),
(8, 'REGISTRO DE PROCESSO JURÍDICO', 2);
INSERT INTO TAB_PAJ (PAJ_ISN, CON_ISN, PES_ISN_ADV, PES_ISN_COB, TPA_ISN, TIE_ISN, PAJ_STA, PAJ_DAT_INI_ADM, PAJ_DAT_INI_JUR, PAJ_TIP_BLQ) VALUES
(1, 4, 22, 21, 1, 1, 1, '2025-12-05 00:00:00', '2026-02-10 00:00:00', 0);
INSERT INTO TAB_RPR (RPR_ISN, PAJ_ISN, PES_ISN) VALUES
(1, 1, 14);
INSERT INTO TAB_APR (APR_ISN, PAJ_ISN, PES_ISN) VALUES
(1, 1, 3);
INSERT INTO TAB_CAU (CAU_ISN, PAJ_ISN, LPC_ISN, OFJ_ISN, TPA_ISN, TIE_ISN, CAU_NUM_PRO, CAU_VAL_CAU, CAU_NOM_ADV_REUS, CAU_STA, CAU_DAT) VALUES
(1, 1, 1, 1, 1, 1, '1001234-56.2026.8.26.0577', 9000.00, 'Defensoria Pública', 1, '2026-02-10 00:00:00');
INSERT INTO TAB_RCA (RCA_ISN, CAU_ISN, PES_ISN) VALUES
(1, 1, 14);
INSERT INTO TAB_OPR (OPR_ISN, PAJ_ISN, CAU_ISN, TIO_ISN, PES_ISN, LPC_ISN_ANT, OPR_DAT, OPR_DES_HIS) VALUES
(1, 1, NULL, 1, 21, NULL, '2025-12-05 09:00:00', 'Início de Processo Administrativo Nº 000001'),
(2, 1, 1, 8, 22, NULL, '2026-02-10 15:30:00', 'Registro de Processo Jurídico Nº 1001234-56.2026.8.26.0577');

-- Accounts. Receivables (kind 2), payables (kind 1), one owner statement (kind 3).
-- Open, partly paid and paid accounts, one cancelled (CCO_DAT_REN set), one due after
-- the synchroniser window, one without contract, two in a legal process.
INSERT INTO TAB_CCO (CCO_ISN, CCO_TIP_LAN, CCO_TIP_QTD, CCO_DAT_REN, TPL_ISN, CON_ISN, CTA_ISN, IMO_ISN, PES_ISN, REP_ISN, PAJ_ISN, CRS_ISN, CCO_NUM, CCO_QTD_PARC, CCO_DAT_VEN, CCO_VAL_ORI, CCO_VAL_DES, CCO_DES_HIS, CCO_TIP_FIX, CCO_VAL_TAX_JUR, CCO_VAL_TAX_MUL, CCO_TIP_GAR, CCO_TIP_PRE_CON, CCO_TIP_REPAR, CCO_TIP_VIS, CCO_DAT_INI_MES, CCO_DAT_LAN, CCO_DAT_AVS1) VALUES
(1, 2, 2, NULL, 2, 1, 1, 1, 7, 1, NULL, 2, 10, 36, '2026-01-10 00:00:00', 2500.00, 0, 'Aluguel 01/2026', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-01-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(2, 2, 2, NULL, 2, 1, 1, 1, 7, NULL, NULL, 2, 19, 36, '2026-10-10 00:00:00', 2612.50, 0, 'Aluguel 10/2026', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-10-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(3, 2, 1, NULL, 2, 1, 1, 1, 7, NULL, NULL, 2, 20, 36, '2026-11-10 00:00:00', 2612.50, 0, 'Aluguel 11/2026', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-11-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(4, 2, 0, NULL, 2, 1, 1, 1, 7, 2, NULL, 2, 21, 36, '2026-12-10 00:00:00', 2612.50, 0, 'Aluguel 12/2026', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-12-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(5, 2, 0, NULL, 2, 1, 1, 1, 7, NULL, NULL, 2, 22, 36, '2027-01-10 00:00:00', 2612.50, 0, 'Aluguel 01/2027', 1, 1.00, 10.00, 0, 0, 0, 0, '2027-01-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(6, 2, 0, '2026-08-05 00:00:00', 2, 1, 1, 1, 7, NULL, NULL, 2, 17, 36, '2026-08-10 00:00:00', 2612.50, 0, 'Aluguel 08/2026 (renegociado)', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-08-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(7, 2, 0, NULL, 30, 1, 1, 1, 7, NULL, NULL, 2, 21, 36, '2026-12-10 00:00:00', 650.00, 0, 'Condomínio 12/2026', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-12-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(8, 2, 2, NULL, 2, 2, 2, 2, 10, NULL, NULL, 2, 18, 24, '2026-11-05 00:00:00', 1872.00, 0, 'Aluguel 11/2026', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-11-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(9, 2, 0, NULL, 2, 2, 2, 2, 10, NULL, NULL, 2, 19, 24, '2026-12-05 00:00:00', 1872.00, 0, 'Aluguel 12/2026', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-12-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(10, 2, 2, NULL, 2, 3, 3, 3, 12, NULL, NULL, 2, 15, 60, '2026-11-15 00:00:00', 4200.00, 100.00, 'Aluguel 11/2026', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-11-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(11, 2, 0, NULL, 2, 3, 3, 3, 12, NULL, NULL, 2, 16, 60, '2026-12-15 00:00:00', 4200.00, 0, 'Aluguel 12/2026', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-12-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(12, 2, 2, NULL, 1, 5, 4, 9, 15, NULL, NULL, 3, 16, 24, '2026-11-20 00:00:00', 16000.00, 0, 'Parcela 16/24 da compra', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-11-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(13, 2, 0, NULL, 1, 5, 4, 9, 15, NULL, NULL, 3, 17, 24, '2026-12-20 00:00:00', 16000.00, 0, 'Parcela 17/24 da compra', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-12-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(14, 2, 0, NULL, 2, 4, 2, 6, 14, NULL, 1, 2, 9, 24, '2025-10-01 00:00:00', 1500.00, 0, 'Aluguel 10/2025', 1, 1.00, 10.00, 0, 0, 0, 0, '2025-10-01 00:00:00', '2025-01-02 00:00:00', '2025-01-02 00:00:00'),
(15, 2, 0, NULL, 2, 4, 2, 6, 14, NULL, 1, 2, 10, 24, '2025-11-01 00:00:00', 1500.00, 0, 'Aluguel 11/2025', 1, 1.00, 10.00, 0, 0, 0, 0, '2025-11-01 00:00:00', '2025-01-02 00:00:00', '2025-01-02 00:00:00'),
(16, 2, 0, NULL, 36, NULL, NULL, 4, 16, NULL, NULL, 4, 1, 1, '2026-11-25 00:00:00', 150.00, 0, 'Vistoria para proposta', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-11-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(17, 2, 0, NULL, 23, NULL, NULL, 12, 19, NULL, NULL, 3, 1, 1, '2026-12-28 00:00:00', 3000.00, 0, 'Participação no imóvel', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-12-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(18, 1, 2, NULL, 32, NULL, 2, 2, 23, NULL, NULL, 1, 1, 1, '2026-11-20 00:00:00', 850.00, 0, 'Conserto do telhado
NF 4521', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-11-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(19, 1, 2, NULL, 31, NULL, 1, 1, 24, NULL, NULL, 1, 1, 1, '2026-02-10 00:00:00', 1200.00, 0, 'IPTU 2026 - cota única', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-02-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(20, 1, 1, NULL, 19, 1, NULL, 1, 21, NULL, NULL, 2, 1, 1, '2026-11-30 00:00:00', 450.00, 0, 'Comissão; locação L000001/2025', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-11-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(21, 1, 0, NULL, 35, 4, NULL, 6, 22, NULL, 1, 5, 1, 1, '2026-12-20 00:00:00', 1500.00, 0, 'Honorários da ação de despejo', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-12-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(22, 3, 2, NULL, 3, NULL, 1, NULL, 2, NULL, NULL, 2, 1, 1, '2026-10-15 00:00:00', 2351.25, 0, 'Prestação de contas 10/2026', 1, 1.00, 10.00, 0, 0, 0, 0, '2026-10-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00');

-- Accounts whose value is derived when they are loaded (CCO_TIP_FIX 2), each pointing at
-- the rent it comes from (CCO_ISN_IRRF): the income tax withheld on December's rent of
-- contract 1 (owner Maria, a natural person), the one of contract 3 (its owner is a company,
-- so nothing is withheld), and Eduardo's participation in the paid November rent of
-- property 3.
INSERT INTO TAB_CCO (CCO_ISN, CCO_TIP_LAN, CCO_TIP_QTD, TPL_ISN, CON_ISN, CTA_ISN, IMO_ISN, PES_ISN, CRS_ISN, CCO_ISN_IRRF, CCO_NUM, CCO_QTD_PARC, CCO_SIG, CCO_DAT_VEN, CCO_VAL_ORI, CCO_VAL_DES, CCO_DES_HIS, CCO_TIP_FIX, CCO_DAT_INI_COR, CCO_TIP_GAR, CCO_TIP_PRE_CON, CCO_TIP_REPAR, CCO_TIP_VIS, CCO_DAT_INI_MES, CCO_DAT_LAN, CCO_DAT_AVS1) VALUES
(23, 1, 0, 15, 1, 1, 1, 7, 2, 4, 21, 36, 'IRRF', '2026-12-10 00:00:00', 0.00, 0, 'IRRF do aluguel 12/2026', 2, '2001-01-01 00:00:00', 0, 1, 0, 0, '2026-12-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(24, 1, 0, 15, 3, 3, 3, 12, 2, 11, 16, 60, 'IRRF', '2026-12-15 00:00:00', 0.00, 0, 'IRRF do aluguel 12/2026', 2, '2001-01-01 00:00:00', 0, 1, 0, 0, '2026-12-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00'),
(25, 1, 0, 23, NULL, NULL, 3, 19, NULL, 10, 15, 1, 'PARTIC.15', '2026-11-15 00:00:00', 0.00, 0, 'Participação no imóvel Cassiano Ricardo, 890', 2, '1899-12-31 00:00:00', 0, 0, 0, 0, '2026-11-01 00:00:00', '2026-01-05 00:00:00', '2026-01-05 00:00:00');

-- Owner statement of October 2026 for Maria (account 22), and the owners' entries of the
-- income tax withheld in December (written with each IRRF account's value)
INSERT INTO TAB_PTC (PTC_ISN, CTA_ISN, IMO_ISN, PES_ISN, TPL_ISN, PTC_DAT, PTC_VAL_ORI, PTC_VAL_QTD, PTC_TIP_LAN, PTC_TIP_QTD, PTC_TIP_ENV, PTC_TIP_EFE, CCO_ISN_ORI, CCO_ISN_DES, PTC_DES_HIS) VALUES
(1, 1, 1, 2, 2, '2026-10-12 00:00:00', 2612.50, 2612.50, 2, 2, 1, 1, 2, 22, 'Aluguel 10/2026'),
(2, 1, 1, 2, 4, '2026-10-12 00:00:00', 261.25, 261.25, 1, 2, 1, 1, 2, 22, 'Taxa de administração 10/2026'),
(3, 1, 1, 2, 15, '2026-12-10 00:00:00', 0.00, 0.00, 1, 0, 0, 1, 23, NULL, 'IRRF do aluguel 12/2026'),
(4, 3, 3, 5, 15, '2026-12-15 00:00:00', 0.00, 0.00, 1, 0, 0, 1, 24, NULL, 'IRRF do aluguel 12/2026');

-- Receipts: number 1001 paid by cheque, 1002 issued for the open rent of December
INSERT INTO TAB_REP (REP_ISN, REP_NUM, REP_DAT_VEN, REP_VAL, REP_STA, REP_TIP, REP_NUM_DOC_BCO, BCO_ISN, CON_ISN, IMO_ISN, PES_ISN) VALUES
(1, 1001, '2026-01-10 00:00:00', 2500.00, 0, 0, '00012345', 1, 1, 1, 7),
(2, 1002, '2026-12-10 00:00:00', 2612.50, 0, 0, '00012399', 1, 1, 1, 7);
INSERT INTO TAB_INF (INF_ISN, REP_ISN, INF_NUM_NF, INF_DAT_EMI_NF) VALUES
(1, 1, 501, '2026-01-12 00:00:00');

-- Payments and their parts per account
INSERT INTO TAB_PAG (PAG_ISN, PAG_DAT, PAG_TIP, PAG_TIP_PAG_REC, PAG_VAL_DIN, PAG_VAL_DES, PAG_VAL_TAX, PAG_TIP_EST, PES_ISN) VALUES
(1, '2026-01-10 00:00:00', 0, 2, 0.00, 0, 0.00, 0, 20), (2, '2026-10-12 00:00:00', 0, 2, 2612.50, 0, 0.00, 0, 20),
(3, '2026-11-12 00:00:00', 0, 2, 1000.00, 0, 0.00, 0, 20), (4, '2026-11-05 00:00:00', 0, 2, 1872.00, 0, 0.00, 0, 20),
(5, '2026-11-14 00:00:00', 0, 2, 4100.00, 100.00, 0.00, 0, 20),
(6, '2026-11-20 00:00:00', 0, 2, 16000.00, 0, 0.00, 0, 20), (7, '2026-11-20 00:00:00', 0, 1, 850.00, 0, 0.00, 0, 20),
(8, '2026-02-10 00:00:00', 0, 1, 1200.00, 0, 0.00, 0, 20), (9, '2026-11-30 00:00:00', 0, 1, 200.00, 0, 0.00, 0, 20),
(10, '2026-10-15 00:00:00', 0, 1, 2351.25, 0, 0.00, 0, 20);
INSERT INTO TAB_PPG (PPG_ISN, PAG_ISN, CCO_ISN, PPG_DAT_PAG, PPG_TIP_EST, PPG_TIP_PAG_REC, PPG_VAL_ORI, PPG_VAL_COR, PPG_VAL_JUR, PPG_VAL_MUL, PPG_VAL_COR_MON, PPG_VAL_DES, PPG_PCT, PPG_NUM_REC) VALUES
(1, 1, 1, '2026-01-10 00:00:00', 0, 2, 2500.00, 0.00, 0.00, 0.00, 0.00, 0.00, 100.0, 1001),
(2, 2, 2, '2026-10-12 00:00:00', 0, 2, 2612.50, 0.00, 0.00, 0.00, 0.00, 0.00, 100.0, 0),
(3, 3, 3, '2026-11-12 00:00:00', 0, 2, 1000.00, 0.00, 0.00, 0.00, 0.00, 0.00, 38.2775, 0),
(4, 4, 8, '2026-11-05 00:00:00', 0, 2, 1872.00, 0.00, 0.00, 0.00, 0.00, 0.00, 100.0, 0),
(5, 5, 10, '2026-11-14 00:00:00', 0, 2, 4100.00, 0.00, 0.00, 0.00, 0.00, 0.00, 100.0, 0),
(6, 6, 12, '2026-11-20 00:00:00', 0, 2, 16000.00, 0.00, 0.00, 0.00, 0.00, 0.00, 100.0, 0),
(7, 7, 18, '2026-11-20 00:00:00', 0, 1, 850.00, 0.00, 0.00, 0.00, 0.00, 0.00, 100.0, 0),
(8, 8, 19, '2026-02-10 00:00:00', 0, 1, 1200.00, 0.00, 0.00, 0.00, 0.00, 0.00, 100.0, 0),
(9, 9, 20, '2026-11-30 00:00:00', 0, 1, 200.00, 0.00, 0.00, 0.00, 0.00, 0.00, 44.4444, 0),
(10, 10, 22, '2026-10-15 00:00:00', 0, 1, 2351.25, 0.00, 0.00, 0.00, 0.00, 0.00, 100.0, 0);
INSERT INTO TAB_CHQ (CHQ_ISN, PAG_ISN, REP_ISN, CHQ_NUM, CHQ_COD_BAN, CHQ_COD_AGE, CHQ_NUM_CTA, CHQ_VAL, CHQ_DAT, CHQ_TIP_SIT, CHQ_NOM) VALUES
(1, 1, 1, '000123', '001', '1234', '56789-0', 2500.00, '2026-01-10 00:00:00', 0, 'Carlos Eduardo Mendes');
INSERT INTO TAB_SLC (SLC_ISN, LRP_ISN, PAG_ISN, PES_ISN, SLC_TIP, SLC_DAT, SLC_NUM_SEQ, SLC_VAL_MOV, SLC_VAL_SAL, SLC_DES_OBS) VALUES
(1, 1, 2, 7, 1, '2026-10-12 00:00:00', 1, 2612.50, 2612.50, 'Recebimento em dinheiro');
INSERT INTO TAB_PTA (PTA_ISN, IMO_ISN, PES_ISN, PTA_PCT, PTA_QTD, PTA_DAT_LIM, PTA_STA, PTA_TIP) VALUES
(1, 12, 19, 25.00, 1, '2027-06-30 00:00:00', 2, 1), (2, 3, 19, 20.00, 0, NULL, 2, 0);
INSERT INTO TAB_LIM (LIM_ISN, LIM_TIP, LIM_DAT_INI, LIM_DES_TIT, LIM_QTD, LIM_NUM_INI, LIM_NUM_PER, LIM_VAL, LIM_DES_HIS, LIM_TIP_PRE_CON, LIM_TIP_GAR, TPL_ISN, IMO_ISN, CRS_ISN, USU_ISN) VALUES
(1, 1, '2026-11-20 00:00:00', 'Manutenção do imóvel 2', 1, 1, 1, 850.00, 'Conserto do telhado', 1, 0, 32, 2, 1, 1);
-- A pending condominium of the property of the contract in proposal, and its commissions.
INSERT INTO TAB_LIM (LIM_ISN, LIM_TIP, LIM_DAT_INI, LIM_DES_TIT, LIM_QTD, LIM_NUM_INI, LIM_NUM_PER, LIM_VAL, LIM_DES_HIS, LIM_TIP_PRE_CON, LIM_TIP_GAR, TPL_ISN, IMO_ISN, CRS_ISN, USU_ISN) VALUES
(2, 1, '2026-11-25 00:00:00', 'COND', 3, 1, 1, 450.00, 'Condomínio', 1, 0, 30, 4, 2, 1);
INSERT INTO TAB_CCN (CCN_ISN, CON_ISN, CCN_TIP, PES_ISN, CCN_VAL, CCN_DAT, CCO_ISN) VALUES
(1, 6, 1, 16, 2700.00, '2026-12-20 00:00:00', NULL), (2, 6, 2, 21, 540.00, '2026-12-20 00:00:00', NULL);

-- Result centres, their movements and daily balances (credits minus debits accumulated).
-- Movement 11 has value 0; movement 13 has no account.
INSERT INTO TAB_CRS (CRS_ISN, CRS_DES) VALUES
(1, 'ADMINISTRAÇÃO'), (2, 'LOCAÇÃO'), (3, 'VENDAS'), (4, 'VISTORIA'), (5, 'JURÍDICO'), (6, 'TAXAS E TARIFAS');
INSERT INTO TAB_MRS (MRS_ISN, CRS_ISN, MRS_DAT, MRS_VAL, MRS_TIP, CCO_ISN, TPL_ISN) VALUES
(1, 2, '2026-01-10 00:00:00', 2500.00, 2, 1, 2), (2, 1, '2026-02-10 00:00:00', 1200.00, 1, 19, 31),
(3, 2, '2026-10-12 00:00:00', 2612.50, 2, 2, 2), (4, 2, '2026-10-15 00:00:00', 2351.25, 1, 22, 3),
(5, 1, '2026-10-15 00:00:00', 261.25, 2, 22, 4), (6, 2, '2026-11-05 00:00:00', 1872.00, 2, 8, 2),
(7, 2, '2026-11-12 00:00:00', 1000.00, 2, 3, 2), (8, 2, '2026-11-14 00:00:00', 4100.00, 2, 10, 2),
(9, 3, '2026-11-20 00:00:00', 16000.00, 2, 12, 1), (10, 1, '2026-11-20 00:00:00', 850.00, 1, 18, 32),
(11, 4, '2026-11-25 00:00:00', 0.00, 2, 16, 36), (12, 2, '2026-11-30 00:00:00', 200.00, 1, 20, 19),
(13, 6, '2026-11-30 00:00:00', 35.00, 2, NULL, 33);
INSERT INTO TAB_SRS (SRS_ISN, CRS_ISN, SRS_DAT, SRS_VAL_SAL) VALUES
(1, 2, '2026-01-10 00:00:00', 2500.00), (2, 1, '2026-02-10 00:00:00', -1200.00),
(3, 2, '2026-10-12 00:00:00', 5112.50), (4, 1, '2026-10-15 00:00:00', -938.75),
(5, 2, '2026-10-15 00:00:00', 2761.25), (6, 2, '2026-11-05 00:00:00', 4633.25),
(7, 2, '2026-11-12 00:00:00', 5633.25), (8, 2, '2026-11-14 00:00:00', 9733.25),
(9, 1, '2026-11-20 00:00:00', -1788.75), (10, 3, '2026-11-20 00:00:00', 16000.00),
(11, 4, '2026-11-25 00:00:00', 0.00), (12, 2, '2026-11-30 00:00:00', 9533.25), (13, 6, '2026-11-30 00:00:00', 35.00);

-- Quotes: monthly rates in percent for IGP-M and IPCA, yearly levels for UFESP
INSERT INTO TAB_CIF (CIF_ISN, IND_ISN, CIF_DAT, CIF_VAL, CIF_TIP) VALUES
(1, 1, '2025-01-01 00:00:00', 0.27, 0), (2, 1, '2025-02-01 00:00:00', 1.06, 0),
(3, 1, '2025-03-01 00:00:00', -0.34, 0), (4, 1, '2025-04-01 00:00:00', 0.24, 0),
(5, 1, '2025-05-01 00:00:00', -0.49, 0), (6, 1, '2025-06-01 00:00:00', -1.67, 0),
(7, 1, '2025-07-01 00:00:00', -0.77, 0), (8, 1, '2025-08-01 00:00:00', 0.36, 0),
(9, 1, '2025-09-01 00:00:00', 0.42, 0), (10, 1, '2025-10-01 00:00:00', -0.36, 0),
(11, 1, '2025-11-01 00:00:00', 0.27, 0), (12, 1, '2025-12-01 00:00:00', -0.01, 0),
(13, 1, '2026-01-01 00:00:00', 0.41, 0), (14, 1, '2026-02-01 00:00:00', 0.52, 0),
(15, 1, '2026-03-01 00:00:00', 0.38, 0), (16, 1, '2026-04-01 00:00:00', 0.29, 0),
(17, 1, '2026-05-01 00:00:00', 0.33, 0), (18, 1, '2026-06-01 00:00:00', 0.18, 0),
(19, 1, '2026-07-01 00:00:00', 0.22, 0), (20, 1, '2026-08-01 00:00:00', 0.35, 0),
(21, 1, '2026-09-01 00:00:00', 0.47, 0), (22, 1, '2026-10-01 00:00:00', 0.39, 0),
(23, 1, '2026-11-01 00:00:00', 0.31, 0), (24, 1, '2026-12-01 00:00:00', 0.28, 0),
(25, 2, '2025-01-01 00:00:00', 0.16, 0), (26, 2, '2025-02-01 00:00:00', 1.31, 0),
(27, 2, '2025-03-01 00:00:00', 0.56, 0), (28, 2, '2025-04-01 00:00:00', 0.43, 0),
(29, 2, '2025-05-01 00:00:00', 0.26, 0), (30, 2, '2025-06-01 00:00:00', 0.24, 0),
(31, 2, '2025-07-01 00:00:00', 0.26, 0), (32, 2, '2025-08-01 00:00:00', -0.11, 0),
(33, 2, '2025-09-01 00:00:00', 0.48, 0), (34, 2, '2025-10-01 00:00:00', 0.09, 0),
(35, 2, '2025-11-01 00:00:00', 0.18, 0), (36, 2, '2025-12-01 00:00:00', 0.33, 0),
(37, 2, '2026-01-01 00:00:00', 0.42, 0), (38, 2, '2026-02-01 00:00:00', 0.38, 0),
(39, 2, '2026-03-01 00:00:00', 0.31, 0), (40, 2, '2026-04-01 00:00:00', 0.36, 0),
(41, 2, '2026-05-01 00:00:00', 0.27, 0), (42, 2, '2026-06-01 00:00:00', 0.21, 0),
(43, 2, '2026-07-01 00:00:00', 0.19, 0), (44, 2, '2026-08-01 00:00:00', 0.24, 0),
(45, 2, '2026-09-01 00:00:00', 0.35, 0), (46, 2, '2026-10-01 00:00:00', 0.3, 0),
(47, 2, '2026-11-01 00:00:00', 0.28, 0), (48, 2, '2026-12-01 00:00:00', 0.41, 0),
(49, 3, '2025-01-01 00:00:00', 35.36, 0), (50, 3, '2026-01-01 00:00:00', 37.02, 0);

-- Income-tax brackets in force from May 2025
INSERT INTO TAB_ALI (ALI_ISN, ALI_DAT_INI, ALI_DAT_FIM, ALI_VAL_INI, ALI_VAL_FIM, ALI_PCT_IR, ALI_VAL_DED) VALUES
(1, '2025-05-01 00:00:00', '2026-12-31 00:00:00', 0.00, 2428.80, 0.0, 0.00),
(2, '2025-05-01 00:00:00', '2026-12-31 00:00:00', 2428.81, 2826.65, 7.5, 182.16),
(3, '2025-05-01 00:00:00', '2026-12-31 00:00:00', 2826.66, 3751.05, 15.0, 394.16),
(4, '2025-05-01 00:00:00', '2026-12-31 00:00:00', 3751.06, 4664.68, 22.5, 675.49),
(5, '2025-05-01 00:00:00', '2026-12-31 00:00:00', 4664.69, 999999999.99, 27.5, 908.73);

-- Event types and a few events
INSERT INTO TAB_TVE (TVE_ISN, TVE_DES) VALUES
(1001, 'Condição de conta'), (3004, 'Cadastro de pessoa'), (3005, 'Alteração de cadastro de pessoa'),
(4001, 'Contrato não encontrado'), (4002, 'Contrato sem parcelas'), (4003, 'Contrato sem proprietários'),
(6001, 'Erro em lançamentos ao proprietário'), (6002, 'Prestação de contas não encontrada'),
(6003, 'Parcelas quitadas'), (6004, 'Conta sem valor'), (6026, 'Taxa de administração não encontrada'),
(6029, 'Conta sem centro de resultado'), (7005, 'Erro de processamento de recibos'), (50001, 'Erro de dados'),
(50002, 'Erro de gravação'), (50003, 'Erro de processamento'), (50007, 'Erro de exportação');
INSERT INTO TAB_EVE (EVE_ISN, TVE_ISN, EVE_DES_HIS, EVE_DAT, PES_ISN_OPE, PES_ISN_SUP, IMO_ISN, VIS_ISN, CON_ISN, CTA_ISN) VALUES
(1, 3004, 'Inclusão da pessoa Hidráulica São Cristóvão Ltda', '2026-11-18 10:15:00', 20, NULL, NULL, NULL, NULL, NULL),
(2, 1001, 'Rescisão do contrato L000004/2025', '2025-11-30 17:02:11', 20, NULL, NULL, NULL, 4, NULL),
(3, 1001, 'Suspensão do imóvel', '2026-09-01 11:20:00', 20, NULL, 10, NULL, NULL, NULL);

-- Settings of the BI synchroniser: all five modules on; file names without ".csv"
INSERT INTO TAB_ZRV (ZRV_ISN, ZRV_NUM_INT, ZRV_DAT_ULT_ATU, ZRV_TIP_PES, ZRV_TIP_ATU_IMO, ZRV_TIP_CTA_PAG, ZRV_TIP_CTA_REC, ZRV_TIP_CRS, ZRV_TIP_VIS, ZRV_TIP_IMO_IDE, ZRV_TIP_CRM, ZRV_NOM_ARQ_PES, ZRV_NOM_ARQ_IMO, ZRV_NOM_ARQ_CPAG, ZRV_NOM_ARQ_CREC, ZRV_NOM_ARQ_CRES, ZRV_DAT_INI_CTA_PAG, ZRV_DAT_FIM_CTA_PAG, ZRV_DAT_INI_CTA_REC, ZRV_DAT_FIM_CTA_REC, ZRV_DAT_INI_CRS, ZRV_DAT_FIM_CRS) VALUES
(1, 0, '2026-12-01 08:30:00', 1, 1, 1, 1, 1, 0, 0, 0, 'Pessoas', 'Imoveis', 'Pagar', 'Receber', 'Movimentos', '2025-01-01 00:00:00', '2026-12-31 00:00:00', '2025-01-01 00:00:00', '2026-12-31 00:00:00', '2025-01-01 00:00:00', '2026-12-31 00:00:00');

-- Digitised documents of a rent contract, an administration contract and a property
INSERT INTO TAB_CDC (CDC_ISN, CDC_DES, CDC_DAT_REG, CDC_DES_ARQ, CDC_TIP_ARQ, CDC_TIP_VINC, CON_ISN, CTA_ISN, IMO_ISN, TDD_ISN, CDC_DAT_DOC, CDC_DES_OBS) VALUES
(2, 'Contrato de locação assinado', '2025-03-02 00:00:00', 'CON_000001_000001.pdf', 0, 0, 1, NULL, NULL, 4, '2025-03-01 00:00:00', NULL),
(3, 'Contrato de administração', '2025-01-15 00:00:00', 'CTA_000001_000001.pdf', 0, 1, NULL, 1, NULL, 4, NULL, NULL),
(4, 'Fachada do imóvel', '2025-01-20 00:00:00', 'IMO_000001_000001.jpg', 2, 3, NULL, NULL, 1, NULL, NULL, 'Foto tirada na vistoria');

-- The renegotiation family L000032/2024 and its copy L000033/2026: receipt messages and
-- recurring items that a further copy takes along, and the accounts the copy will launch
-- (a difference of the earlier negotiation and a charge); advertisements of properties.
INSERT INTO TAB_MSC (MSC_ISN, CON_ISN, MSC_DES, MSC_DAT_INI, MSC_DAT_FIM) VALUES
(1, 33, 'Reajuste anual pelo IGP-M em março', '2026-03-01 00:00:00', '2027-02-28 00:00:00');
INSERT INTO TAB_REC (REC_ISN, CON_ISN, TPL_ISN, REC_DES, REC_VAL, REC_DAT, REC_TIP) VALUES
(1, 33, 30, 'Condomínio cobrado com o aluguel', 420.00, '2026-03-01 00:00:00', 1),
(2, 33, 31, 'Seguro contra incêndio', 38.90, '2026-03-01 00:00:00', 2);
INSERT INTO TAB_CAL (CAL_ISN, CON_ISN, IMO_ISN, TPL_ISN, CAL_TIP, CAL_DES_TIT, CAL_DES_HIS, CAL_VAL, CAL_TIP_PRE, CAL_TIP_GAR) VALUES
(1, 33, 5, 21, 2, 'DIF.NEG.', 'Diferença da negociação anterior', 200.00, 1, 0),
(2, 33, 5, 30, 2, 'COND.', 'Condomínio proporcional', 140.00, 1, 0);
INSERT INTO TAB_AND (AND_ISN, IMO_ISN, AND_DES, AND_DAT, AND_VAL, AND_STA) VALUES
(1, 5, 'Classificados de domingo', '2026-02-01 00:00:00', 120.00, 0),
(2, 7, 'Portal de imóveis', '2026-11-25 00:00:00', 60.00, 0);
UPDATE TAB_AND SET CTA_ISN = 4, AND_TIP_ANU = 1, AND_DES_HIS = 'Classificados de domingo' WHERE AND_ISN = 1;
UPDATE TAB_AND SET CTA_ISN = 5, AND_TIP_ANU = 2, AND_DES_HIS = 'Portal de imóveis' WHERE AND_ISN = 2;
UPDATE TAB_IMO SET IMO_TIP_DEB_ANL = 4, IMO_TIP_DEB_ANV = 2 WHERE CTA_ISN = 4;

-- Receipt messages the contracts choose from, two of them chosen by L000001/2025 in their
-- sequence; the property that the copy L000033/2026 leaves behind with what is still owed on it.
INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES
(1, 'Pague em dia e ganhe desconto de pontualidade'),
(2, 'Após o vencimento, multa de 10% e juros de 1% ao mês');
INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES
(3, 'Mantenha seu cadastro atualizado junto à administradora'),
(4, 'Boleto também disponível no portal do inquilino');
INSERT INTO TAB_MSC (MSC_ISN, CON_ISN, MSC_DES, MSC_DAT_INI, MSC_DAT_FIM, MSG_ISN, MSC_NUM_SEQ) VALUES
(2, 1, NULL, NULL, NULL, 1, 1),
(3, 1, NULL, NULL, NULL, 2, 2);
INSERT INTO TAB_IMX (IMX_ISN, CON_ISN, CTA_ISN, IMO_ISN, IMX_VAL) VALUES
(1, 33, NULL, 5, 350.00);
-- Pre-printed forms of each kind: the fire-insurance certificate the property search prints,
-- a rent receipt with an account field and a formula, an owner statement and a service invoice.
INSERT INTO TAB_PRE (PRE_ISN, PRE_DES, PRE_TIP_REP, PRE_QTD_LIN, PRE_QTD_COL, PRE_TIP_CONF_IMP, PRE_TIP_SEQ, PRE_NUM_SEQ) VALUES
(1, 'CERTIFICADO DE SEGURO INCÊNDIO', 3, 20, 80, 1, 0, 0),
(2, 'RECIBO DE ALUGUEL', 2, 24, 80, 1, 1, 1),
(3, 'PRESTAÇÃO DE CONTAS', 1, 24, 80, 0, 1, 1),
(4, 'NOTA FISCAL DE SERVIÇOS', 4, 30, 96, 1, 1, 1);
INSERT INTO TAB_CPI (CPI_ISN, PRE_ISN, TPL_ISN, CPI_NUM_LIN, CPI_NUM_COL, CPI_QTD_CARAC, CPI_TIP_CAMPO, CPI_DES_CONST, CPI_TIP_CAMPO_ESP, CPI_TIP_ALIN) VALUES
(1, 1, NULL, 2, 5, 40, 3, NULL, 0, 0),
(2, 1, NULL, 2, 50, 18, 3, NULL, 1, 0),
(3, 1, NULL, 4, 5, 40, 3, NULL, 2, 0),
(4, 1, NULL, 6, 5, 60, 3, NULL, 6, 0),
(5, 1, NULL, 8, 5, 10, 3, NULL, 11, 0),
(6, 1, NULL, 8, 30, 10, 3, NULL, 12, 0),
(7, 1, NULL, 10, 5, 14, 3, NULL, 13, 1),
(8, 1, NULL, 10, 30, 14, 3, NULL, 25, 1),
(9, 1, NULL, 10, 55, 14, 3, NULL, 24, 1),
(10, 1, NULL, 14, 5, 40, 3, NULL, 16, 0),
(11, 2, NULL, 2, 5, 40, 3, NULL, 0, 0),
(12, 2, NULL, 2, 60, 9, 3, NULL, 6, 0),
(13, 2, 2, 6, 5, 10, 2, NULL, 0, 1),
(14, 2, NULL, 8, 5, 10, 4, NULL, 0, 1),
(15, 2, NULL, 10, 5, 0, 1, 'RECEBEMOS A IMPORTÂNCIA ACIMA', 0, 0),
(16, 3, NULL, 2, 5, 40, 3, NULL, 0, 0),
(17, 3, NULL, 2, 60, 14, 3, NULL, 7, 1),
(18, 4, NULL, 3, 5, 50, 3, NULL, 0, 0),
(19, 4, NULL, 3, 70, 12, 3, NULL, 30, 1);
INSERT INTO TAB_FPI (FPI_ISN, CPI_ISN, TPL_ISN, FPI_TIP_CAMPO, FPI_TIP_CAMPO_ESP, FPI_TIP_OPE, FPI_NUM_SEQ, FPI_DES_CONST) VALUES
(1, 14, NULL, 3, 15, 0, 1, NULL),
(2, 14, NULL, 3, 14, 1, 2, NULL);
