-- Demo data of the delivery control screen: branch '0001' with the stores
-- '01' (no courier integrations), '02' (Loggi and routing integrator on) and
-- '03' (Loggi only, at the end), registers '001', '002' and '003' of them, one evening of delivery
-- orders in São Paulo and Guarulhos. All codes, names, documents, phones and
-- passwords are made up. Apply on an empty database built from schema.sql.

-- Geography
INSERT INTO PAIS (CDPAIS, NMPAIS) VALUES
  ('1058', 'Brasil');

INSERT INTO ESTADO (CDPAIS, SGESTADO, NMESTADO) VALUES
  ('1058', 'SP', 'São Paulo');

INSERT INTO MUNICIPIO (CDPAIS, SGESTADO, CDMUNICIPIO, NMMUNICIPIO) VALUES
  ('1058', 'SP', '3550308', 'São Paulo'),
  ('1058', 'SP', '3518800', 'Guarulhos');

INSERT INTO REGIAOMUNI (CDPAIS, SGESTADO, CDMUNICIPIO, CDREGIAOMUNI, NMREGIAOMUNI) VALUES
  ('1058', 'SP', '3550308', '0001', 'Zona Sul'),
  ('1058', 'SP', '3550308', '0002', 'Zona Oeste'),
  ('1058', 'SP', '3518800', '0003', 'Guarulhos Centro');

INSERT INTO BAIRRO (CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, NMBAIRRO, CDREGIAOMUNI) VALUES
  ('1058', 'SP', '3550308', '0001', 'Vila Mariana', '0001'),
  ('1058', 'SP', '3550308', '0002', 'Moema', '0001'),
  ('1058', 'SP', '3550308', '0003', 'Pinheiros', '0002'),
  ('1058', 'SP', '3550308', '0004', 'Perdizes', '0002'),
  ('1058', 'SP', '3518800', '0005', 'Centro', '0003'),
  ('1058', 'SP', '3518800', '0006', 'Vila Augusta', '0003');

-- Stores and registers. Store 02 talks to courier services on this machine only.
INSERT INTO LOJA (CDFILIAL, CDLOJA, NMLOJA, IDUTILLOGGI, CDURLWSLOGGI, DSEMAILLOGGI, CDAPIKEYLOGGI, IDUTILINTROT, CDURLROT, IDORDCONTENTR) VALUES
  ('0001', '01', 'Cantina Bella Vista - Vila Mariana', 'N', NULL, NULL, NULL, 'N', NULL, 'N'),
  ('0001', '02', 'Cantina Bella Vista - Guarulhos', 'S', 'http://127.0.0.1:8089/loggi/', 'entregas.guarulhos@bellavista.com.br', 'demo-chave-loggi-0002', 'S', 'http://127.0.0.1:8090/roteirizador/', 'S');

INSERT INTO CAIXA (CDFILIAL, CDCAIXA, CDLOJA, NMCAIXA, IDFINPEDAUTDLV, IDSINCCAIXADLV) VALUES
  ('0001', '001', '01', 'Caixa Delivery Vila Mariana', 'S', 'S'),
  ('0001', '002', '02', 'Caixa Delivery Guarulhos', 'N', 'S');

-- Operators (demo passwords) and couriers. 0004's operator is inactive, 0005 belongs
-- to another branch and 0006 is a counter seller without operator: none of them is offered.
INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR, CDSENHOPER, IDOPERATIVO) VALUES
  ('000000000001', 'Ana Paula Ribeiro', '1234', 'A'),
  ('000000000002', 'Roberto Carlos Nunes', '4321', 'A'),
  ('000000000101', 'Carlos Eduardo Souza', '1111', 'A'),
  ('000000000102', 'Marcos Vinícius Lima', '2222', 'A'),
  ('000000000103', 'Rafael Pereira Santos', '3333', 'A'),
  ('000000000104', 'Juliana Alves Costa', '4444', 'I'),
  ('000000000105', 'Thiago Ferreira Rocha', '5555', 'A');

INSERT INTO VENDEDOR (CDVENDEDOR, NMFANVEN, NMRAZSOCVEN, NRINSJURVEN, CDOPERADOR, CDFILIAL, CDROTEIRIZADOR) VALUES
  ('0001', 'Carlos Eduardo', 'Carlos Eduardo Souza', '31645287009', '000000000101', '0001', 'RT-101'),
  ('0002', 'Marcos Vinícius', 'Marcos Vinícius Lima', '72819365040', '000000000102', '0001', 'RT-102'),
  ('0003', 'Rafael Santos', 'Rafael Pereira Santos', '15937486021', '000000000103', NULL, 'RT-103'),
  ('0004', 'Juliana Alves', 'Juliana Alves Costa', '84263971055', '000000000104', '0001', 'RT-104'),
  ('0005', 'Thiago Rocha', 'Thiago Ferreira Rocha', '62058134097', '000000000105', '0002', 'RT-105'),
  ('0006', 'Balcão', 'Fernanda Oliveira Prado', '40716293088', NULL, '0001', NULL);

INSERT INTO ENDEVENDE (CDVENDEDOR, NRCELULARVEN, NRTELEVEN, NRTELRESIVEN) VALUES
  ('0001', '(11) 98412-3377', NULL, NULL),
  ('0002', NULL, '(11) 2578-4410', NULL),
  ('0003', '(11) 97120-5598', '(11) 2204-1187', '(11) 2204-1188'),
  ('0004', '(11) 96655-0142', NULL, NULL),
  ('0005', '(11) 99301-7764', NULL, NULL);

-- Receipt types; the two card kinds ask for the NSU code.
INSERT INTO TIPORECE (CDTIPORECE, NMTIPORECE, IDTIPORECE, IDSOLNSUCREDDEB, IDDESABTEF) VALUES
  ('001', 'Dinheiro', '4', 'N', 'N'),
  ('002', 'Cartão de Crédito', '1', 'S', 'S'),
  ('003', 'Cartão de Débito', '2', 'S', 'S'),
  ('004', 'Vale Refeição', '3', 'N', 'N'),
  ('005', 'Pagamento Online', '9', 'N', 'N');

INSERT INTO INTEGRACAO (CDINTEGRACAO, IDINTEGRACAO, NMINTEGRACAO) VALUES
  ('001', 'LOG', 'Loggi'),
  ('002', 'ROT', 'Roteirizador');

INSERT INTO TIPORECEINTE (CDINTEGRACAO, CDTIPORECE, CDTPRECEINTE) VALUES
  ('001', '001', '1'),
  ('001', '002', '2'),
  ('001', '003', '2'),
  ('001', '005', '64');

INSERT INTO PRODUTO (CDPRODUTO, NMPRODUTO, SGUNIDADE) VALUES
  ('100', 'Pizza Margherita Grande', 'UN'),
  ('101', 'Pizza Calabresa Grande', 'UN'),
  ('102', 'Pizza Quatro Queijos Grande', 'UN'),
  ('103', 'Pizza Portuguesa Grande', 'UN'),
  ('104', 'Pizza Frango com Catupiry Média', 'UN'),
  ('200', 'Lasanha à Bolonhesa', 'UN'),
  ('201', 'Nhoque ao Sugo', 'UN'),
  ('300', 'Refrigerante 2 L', 'UN'),
  ('301', 'Suco de Laranja 500 ml', 'UN'),
  ('302', 'Água sem Gás 500 ml', 'UN'),
  ('400', 'Tiramisù', 'UN'),
  ('500', 'Combo Família', 'UN');

INSERT INTO OCORRENCIA (CDGRPOCOR, CDOCORR, DSOCORR, IDCONTROLAOBS) VALUES
  ('0001', '0001', 'Sem cebola', 'O'),
  ('0001', '0002', 'Bem passada', 'O'),
  ('0001', '0003', 'Borda recheada de catupiry', 'O'),
  ('0001', '0004', 'Pouco sal', 'O'),
  ('0002', '0001', 'Enviar talheres', 'O'),
  ('0002', '0002', 'Cliente preferencial', 'N');

-- Button screen of register 001: pizzas grouped before the others on the slip.
INSERT INTO CONFTELA (CDFILIAL, NRCONFTELA, DTINIVIGENCIA, CDLOJA, NMCONFTELA) VALUES
  ('0001', '0001', '2025-01-01 00:00:00.000', '01', 'Delivery');

INSERT INTO CONFTELACAIXA (CDFILIAL, CDCAIXA, NRCONFTELA, DTINIVIGENCIA) VALUES
  ('0001', '001', '0001', '2025-01-01 00:00:00.000');

INSERT INTO ITMENUCONFTE (CDFILIAL, NRCONFTELA, NRPGCONFTELA, NRBUTTON, IDTPBUTTON, IDTPBUTONAUX, NRBUTTONAUX, NRPGCONFTAUX, DSBUTTON, CDIDENTBUTON) VALUES
  ('0001', '0001', '001', '0001', '2', NULL, NULL, NULL, 'Pizzas', NULL),
  ('0001', '0001', '001', '0002', '2', NULL, NULL, NULL, 'Massas', NULL),
  ('0001', '0001', '001', '0003', '2', NULL, NULL, NULL, 'Bebidas', NULL),
  ('0001', '0001', '002', '0011', '1', '2', '0001', '001', 'Pizza Margherita Grande', '100'),
  ('0001', '0001', '002', '0012', '1', '2', '0001', '001', 'Pizza Calabresa Grande', '101'),
  ('0001', '0001', '002', '0013', '1', '2', '0001', '001', 'Pizza Quatro Queijos Grande', '102'),
  ('0001', '0001', '002', '0014', '1', '2', '0001', '001', 'Pizza Portuguesa Grande', '103'),
  ('0001', '0001', '002', '0015', '1', '2', '0001', '001', 'Pizza Frango com Catupiry Média', '104'),
  ('0001', '0001', '002', '0016', '1', '2', '0002', '001', 'Lasanha à Bolonhesa', '200'),
  ('0001', '0001', '002', '0017', '1', '2', '0002', '001', 'Nhoque ao Sugo', '201'),
  ('0001', '0001', '002', '0018', '1', '2', '0003', '001', 'Refrigerante 2 L', '300'),
  ('0001', '0001', '002', '0019', '1', '2', '0003', '001', 'Suco de Laranja 500 ml', '301'),
  ('0001', '0001', '002', '0020', '1', '2', '0003', '001', 'Água sem Gás 500 ml', '302');

-- Consumers of the evening (client account 0001).
INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR, NRTELECONS, NRTELE2CONS, NRCELULARCONS, DSENDECONS, NRENDECONS, DSREFERENDECONS, NRCEPCONS, SGESTADO, NMQUADRANTE) VALUES
  ('0001', '00000001', 'Mariana Almeida', '(11) 94131-1977', NULL, NULL, 'Rua Joaquim Távora', '77', 'Portão azul', '04010007', 'SP', NULL),
  ('0001', '00000002', 'João Pedro Barbosa', '(11) 94262-2954', NULL, NULL, 'Rua Canário', '114', 'Em frente ao mercado', '04077014', 'SP', NULL),
  ('0001', '00000003', 'Beatriz Cardoso', '(11) 94393-3931', NULL, '(11) 94393-3931', 'Rua dos Pinheiros', '151', 'Ao lado da farmácia; casa dos fundos', '05422021', 'SP', NULL),
  ('0001', '00000004', 'Lucas Dias', '(11) 94524-4908', NULL, NULL, 'Rua Monte Alegre', '188', NULL, '05013028', 'SP', NULL),
  ('0001', '00000005', 'Fernanda Esteves', '(11) 94655-5885', NULL, NULL, 'Rua Sete de Setembro', '225', 'Próximo à padaria', '07011035', 'SP', NULL),
  ('0001', '00000006', 'Gabriel Fonseca', '(11) 94786-6862', NULL, '(11) 94786-6862', 'Rua Capitão Gabriel', '262', 'Portão azul', '07023042', 'SP', NULL),
  ('0001', '00000007', 'Camila Gonçalves', '(11) 94917-7839', NULL, NULL, 'Rua Joaquim Távora', '299', 'Em frente ao mercado', '04010049', 'SP', NULL),
  ('0001', '00000008', 'Rodrigo Henriques', '(11) 95048-8816', NULL, NULL, 'Rua Canário', '336', 'Ao lado da farmácia; casa dos fundos', '04077056', 'SP', NULL),
  ('0001', '00000009', 'Larissa Ismael', '(11) 95179-9793', NULL, '(11) 95179-9793', 'Rua dos Pinheiros', '373', NULL, '05422063', 'SP', NULL),
  ('0001', '00000010', 'Felipe Jardim', '(11) 95310-1770', NULL, NULL, 'Rua Monte Alegre', '410', 'Próximo à padaria', '05013070', 'SP', NULL),
  ('0001', '00000011', 'Aline Klein', '(11) 95441-2747', NULL, NULL, 'Rua Sete de Setembro', '447', 'Portão azul', '07011077', 'SP', NULL),
  ('0001', '00000012', 'Bruno Lopes', '(11) 95572-3724', NULL, '(11) 95572-3724', 'Rua Capitão Gabriel', '484', 'Em frente ao mercado', '07023084', 'SP', NULL),
  ('0001', '00000013', 'Patrícia Moura', '(11) 95703-4701', NULL, NULL, 'Rua Harmonia', '521', 'Ao lado da farmácia; casa dos fundos', '07051091', 'SP', NULL),
  ('0001', '00000014', 'Gustavo Nascimento', '(11) 95834-5678', NULL, NULL, 'Rua Canário', '558', NULL, '04077098', 'SP', NULL),
  ('0001', '00000015', 'Renata Oliveira', '(11) 95965-6655', NULL, '(11) 95965-6655', 'Rua dos Pinheiros', '595', 'Próximo à padaria', '05422105', 'SP', NULL),
  ('0001', '00000016', 'Diego Pacheco', '(11) 96096-7632', NULL, NULL, 'Rua Monte Alegre', '632', 'Portão azul', '05013112', 'SP', NULL),
  ('0001', '00000017', 'Vanessa Queiroz', '(11) 96227-8609', NULL, NULL, 'Rua Sete de Setembro', '669', 'Em frente ao mercado', '07011119', 'SP', NULL),
  ('0001', '00000018', 'André Ramos', '(11) 96358-9586', NULL, '(11) 96358-9586', 'Rua Capitão Gabriel', '706', 'Ao lado da farmácia; casa dos fundos', '07023126', 'SP', NULL),
  ('0001', '00000019', 'Letícia Silveira', '(11) 96489-1563', NULL, NULL, 'Rua Joaquim Távora', '743', NULL, '04010133', 'SP', NULL),
  ('0001', '00000020', 'Leonardo Teixeira', '(11) 96620-2540', NULL, NULL, 'Rua Canário', '780', 'Próximo à padaria', '04077140', 'SP', NULL),
  ('0001', '00000021', 'Tatiane Uchoa', '(11) 96751-3517', NULL, '(11) 96751-3517', 'Rua dos Pinheiros', '817', 'Portão azul', '05422147', 'SP', NULL),
  ('0001', '00000022', 'Ricardo Vasconcelos', '(11) 96882-4494', NULL, NULL, 'Rua Monte Alegre', '854', 'Em frente ao mercado', '05013154', 'SP', NULL),
  ('0001', '00000023', 'Juliana Xavier', '(11) 97013-5471', NULL, NULL, 'Rua Sete de Setembro', '891', 'Ao lado da farmácia; casa dos fundos', '07011161', 'SP', NULL),
  ('0001', '00000024', 'Paulo Zanetti', '(11) 97144-6448', NULL, '(11) 97144-6448', 'Rua Capitão Gabriel', '928', NULL, '07023168', 'SP', NULL),
  ('0001', '00000025', 'Bianca Araújo', '(11) 97275-7425', NULL, NULL, 'Rua Joaquim Távora', '965', 'Próximo à padaria', '04010175', 'SP', NULL),
  ('0001', '00000026', 'Eduardo Borges', '(11) 97406-8402', NULL, NULL, 'Rua Canário', '1002', 'Portão azul', '04077182', 'SP', NULL),
  ('0001', '00000027', 'Carolina Campos', '(11) 97537-9379', NULL, '(11) 97537-9379', 'Rua dos Pinheiros', '1039', 'Em frente ao mercado', '05422189', 'SP', NULL),
  ('0001', '00000028', 'Fábio Duarte', '(11) 97668-1356', NULL, NULL, 'Rua Monte Alegre', '1076', 'Ao lado da farmácia; casa dos fundos', '05013196', 'SP', NULL),
  ('0001', '00000029', 'Joana D''Arc Menezes', '(11) 97799-2333', NULL, NULL, 'Rua Sete de Setembro', '1113', NULL, '07011203', 'SP', NULL),
  ('0001', '00000030', 'Sérgio Freitas', '(11) 97930-3310', NULL, '(11) 97930-3310', 'Rua Capitão Gabriel', '1150', 'Próximo à padaria', '07023210', 'SP', NULL),
  ('0001', '00000031', 'Priscila Guimarães', '(11) 98061-4287', NULL, NULL, 'Rua Joaquim Távora', '1187', 'Portão azul', '04010217', 'SP', NULL),
  ('0001', '00000032', 'Márcio Hashimoto', '(11) 98192-5264', NULL, NULL, 'Rua Canário', '1224', 'Em frente ao mercado', '04077224', 'SP', NULL),
  ('0001', '00000033', 'Daniela Ikeda', '(11) 98323-6241', NULL, '(11) 98323-6241', 'Rua dos Pinheiros', '1261', 'Ao lado da farmácia; casa dos fundos', '05422231', 'SP', NULL),
  ('0001', '00000034', 'Vinícius Junqueira', '(11) 98454-7218', NULL, NULL, 'Avenida Salgado Filho', '1298', NULL, '07011238', 'SP', 'Quadrante 3'),
  ('0001', '00000035', 'Helena Leal', '(11) 98585-8195', NULL, NULL, 'Avenida Paulo Faccini', '1335', 'Próximo à padaria', '07023245', 'SP', 'Quadrante 4'),
  ('0001', '00000036', 'Consumidor Balcão', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'SP', NULL);

-- Orders. Store 01: tickets 1001-1030 open (ENC_ are scheduled orders), eleven of
-- them with a courier (deliveries 0001900001-0001900006); 1013 names a
-- neighbourhood that is not registered. 1031 came back, 1032 is closed, 1033's
-- sale is finished: none of these three is on the board. Store 02: 1034-1035.
INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, CDVENDEDOR, CDCLIENTE, CDCONSUMIDOR, DTHRABERMESA) VALUES
  ('0001', '0000005001', '01', NULL, '0001', '00000001', '2025-03-14 18:02:13.071'),
  ('0001', '0000005002', '01', '0001', '0001', '00000002', '2025-03-14 18:07:26.142'),
  ('0001', '0000005003', '01', '0001', '0001', '00000003', '2025-03-14 18:12:39.213'),
  ('0001', '0000005004', '01', NULL, '0001', '00000004', '2025-03-14 18:17:52.284'),
  ('0001', '0000005005', '01', '0002', '0001', '00000005', '2025-03-14 18:22:05.355'),
  ('0001', '0000005006', '01', '0002', '0001', '00000006', '2025-03-14 18:27:18.426'),
  ('0001', '0000005007', '01', NULL, '0001', '00000007', '2025-03-14 18:32:31.497'),
  ('0001', '0000005008', '01', '0002', '0001', '00000008', '2025-03-14 18:37:44.568'),
  ('0001', '0000005009', '01', NULL, '0001', '00000009', '2025-03-14 18:42:57.639'),
  ('0001', '0000005010', '01', NULL, '0001', '00000010', '2025-03-14 18:47:10.710'),
  ('0001', '0000005011', '01', '0003', '0001', '00000011', '2025-03-14 18:52:23.781'),
  ('0001', '0000005012', '01', NULL, '0001', '00000012', '2025-03-14 18:57:36.852'),
  ('0001', '0000005013', '01', NULL, '0001', '00000013', '2025-03-14 19:02:49.923'),
  ('0001', '0000005014', '01', NULL, '0001', '00000014', '2025-03-14 19:07:02.994'),
  ('0001', '0000005015', '01', NULL, '0001', '00000015', '2025-03-14 19:12:15.065'),
  ('0001', '0000005016', '01', '0001', '0001', '00000016', '2025-03-14 19:17:28.136'),
  ('0001', '0000005017', '01', '0001', '0001', '00000017', '2025-03-14 19:22:41.207'),
  ('0001', '0000005018', '01', NULL, '0001', '00000018', '2025-03-14 19:27:54.278'),
  ('0001', '0000005019', '01', NULL, '0001', '00000019', '2025-03-14 19:32:07.349'),
  ('0001', '0000005020', '01', '0002', '0001', '00000020', '2025-03-14 19:37:20.420'),
  ('0001', '0000005021', '01', NULL, '0001', '00000021', '2025-03-14 19:42:33.491'),
  ('0001', '0000005022', '01', NULL, '0001', '00000022', '2025-03-14 19:47:46.562'),
  ('0001', '0000005023', '01', NULL, '0001', '00000023', '2025-03-14 19:52:59.633'),
  ('0001', '0000005024', '01', '0003', '0001', '00000024', '2025-03-14 19:57:12.704'),
  ('0001', '0000005025', '01', '0003', '0001', '00000025', '2025-03-14 20:02:25.775'),
  ('0001', '0000005026', '01', NULL, '0001', '00000026', '2025-03-14 20:07:38.846'),
  ('0001', '0000005027', '01', NULL, '0001', '00000027', '2025-03-14 20:12:51.917'),
  ('0001', '0000005028', '01', NULL, '0001', '00000028', '2025-03-14 20:17:04.988'),
  ('0001', '0000005029', '01', NULL, '0001', '00000029', '2025-03-14 20:22:17.059'),
  ('0001', '0000005030', '01', NULL, '0001', '00000030', '2025-03-14 20:27:30.130'),
  ('0001', '0000005031', '01', '0001', '0001', '00000031', '2025-03-14 20:32:43.201'),
  ('0001', '0000005032', '01', '0001', '0001', '00000032', '2025-03-14 20:37:56.272'),
  ('0001', '0000005033', '01', NULL, '0001', '00000033', '2025-03-14 20:42:09.343'),
  ('0001', '0000005034', '02', NULL, '0001', '00000034', '2025-03-14 20:47:22.414'),
  ('0001', '0000005035', '02', NULL, '0001', '00000035', '2025-03-14 20:52:35.485');

INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA, CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, DSBAIRRO, NRENDECONSCOMAN, DSCONSUMIDOR, NRCONTATOCON, NRLATPEDIDO, NRLONGPEDIDO, IDORGCMDVENDA, IDSITUPEDROT, DTINCLUSAO, DTHRAGENDADA, DTSAIDACMD, DTCHEGACMD) VALUES
  ('0001', '0000005001', '0000001001', '01', 'DLV_1001', 'P', '1058', 'SP', '3550308', '0001', 'Vila Mariana', '77', NULL, '(11) 94131-1977', '-23.576000', '-46.635000', 'DLV_TEL', NULL, '2025-03-14 18:02:13.071', NULL, NULL, NULL),
  ('0001', '0000005002', '0000001002', '01', 'DLV_1002', '5', '1058', 'SP', '3550308', '0002', 'Moema', '114', NULL, '(11) 94262-2954', '-23.572000', '-46.640000', 'DLV_TEL', NULL, '2025-03-14 18:07:26.142', NULL, '2025-03-14 18:35:26.142', NULL),
  ('0001', '0000005003', '0000001003', '01', 'DLV_1003', '5', '1058', 'SP', '3550308', '0003', 'Pinheiros', '151', NULL, '(11) 94393-3931', '-23.568000', '-46.645000', 'DLV_TEL', NULL, '2025-03-14 18:12:39.213', NULL, '2025-03-14 18:40:39.213', NULL),
  ('0001', '0000005004', '0000001004', '01', 'DLV_1004', 'P', '1058', 'SP', '3550308', '0004', 'Perdizes', '188', NULL, '(11) 94524-4908', '-23.564000', '-46.650000', 'DLV_IFO', NULL, '2025-03-14 18:17:52.284', NULL, NULL, NULL),
  ('0001', '0000005005', '0000001005', '01', 'DLV_1005', '5', '1058', 'SP', '3518800', '0005', 'Centro', '225', NULL, '(11) 94655-5885', '-23.445000', '-46.550000', 'DLV_TEL', NULL, '2025-03-14 18:22:05.355', NULL, '2025-03-14 18:50:05.355', NULL),
  ('0001', '0000005006', '0000001006', '01', 'DLV_1006', '5', '1058', 'SP', '3518800', '0006', 'Vila Augusta', '262', NULL, '(11) 94786-6862', '-23.442000', '-46.554000', 'DLV_TEL', NULL, '2025-03-14 18:27:18.426', NULL, '2025-03-14 18:55:18.426', NULL),
  ('0001', '0000005007', '0000001007', '01', 'ENC_1007', 'P', '1058', 'SP', '3550308', '0001', 'Vila Mariana', '299', NULL, '(11) 94917-7839', '-23.552000', '-46.630000', 'DLV_TEL', NULL, '2025-03-14 18:32:31.497', '2025-03-15 13:00:00.000', NULL, NULL),
  ('0001', '0000005008', '0000001008', '01', 'DLV_1008', '5', '1058', 'SP', '3550308', '0002', 'Moema', '336', NULL, '(11) 95048-8816', '-23.548000', '-46.635000', 'DLV_TEL', NULL, '2025-03-14 18:37:44.568', NULL, '2025-03-14 19:05:44.568', NULL),
  ('0001', '0000005009', '0000001009', '01', 'DLV_1009', 'P', '1058', 'SP', '3550308', '0003', 'Pinheiros', '373', 'Uber: Larissa', '(11) 95179-9793', '-23.580000', '-46.640000', 'DLV_UBR', NULL, '2025-03-14 18:42:57.639', NULL, NULL, NULL),
  ('0001', '0000005010', '0000001010', '01', 'DLV_1010', 'P', '1058', 'SP', '3550308', '0004', 'Perdizes', '410', NULL, '(11) 95310-1770', '-23.576000', '-46.645000', 'DLV_TEL', NULL, '2025-03-14 18:47:10.710', NULL, NULL, NULL),
  ('0001', '0000005011', '0000001011', '01', 'DLV_1011', '5', '1058', 'SP', '3518800', '0005', 'Centro', '447', NULL, '(11) 95441-2747', '-23.454000', '-46.546000', 'DLV_TEL', NULL, '2025-03-14 18:52:23.781', NULL, '2025-03-14 19:20:23.781', NULL),
  ('0001', '0000005012', '0000001012', '01', 'DLV_1012', 'P', '1058', 'SP', '3518800', '0006', 'Vila Augusta', '484', NULL, '(11) 95572-3724', '-23.451000', '-46.550000', 'DLV_TEL', NULL, '2025-03-14 18:57:36.852', NULL, NULL, NULL),
  ('0001', '0000005013', '0000001013', '01', 'DLV_1013', 'P', '1058', 'SP', '3518800', '0099', 'Jardim Tranquilidade', '521', NULL, '(11) 95703-4701', '-23.448000', '-46.554000', 'DLV_TEL', NULL, '2025-03-14 19:02:49.923', NULL, NULL, NULL),
  ('0001', '0000005014', '0000001014', '01', 'DLV_1014', 'P', '1058', 'SP', '3550308', '0002', 'Moema', '558', NULL, '(11) 95834-5678', '-23.560000', '-46.630000', 'DLV_RAP', NULL, '2025-03-14 19:07:02.994', NULL, NULL, NULL),
  ('0001', '0000005015', '0000001015', '01', 'ENC_1015', 'P', '1058', 'SP', '3550308', '0003', 'Pinheiros', '595', NULL, '(11) 95965-6655', '-23.556000', '-46.635000', 'DLV_TEL', NULL, '2025-03-14 19:12:15.065', '2025-03-15 12:30:00.000', NULL, NULL),
  ('0001', '0000005016', '0000001016', '01', 'DLV_1016', '5', '1058', 'SP', '3550308', '0004', 'Perdizes', '632', NULL, '(11) 96096-7632', '-23.552000', '-46.640000', 'DLV_TEL', NULL, '2025-03-14 19:17:28.136', NULL, '2025-03-14 19:45:28.136', NULL),
  ('0001', '0000005017', '0000001017', '01', 'DLV_1017', '5', '1058', 'SP', '3518800', '0005', 'Centro', '669', NULL, '(11) 96227-8609', '-23.436000', '-46.542000', 'DLV_TEL', NULL, '2025-03-14 19:22:41.207', NULL, '2025-03-14 19:50:41.207', NULL),
  ('0001', '0000005018', '0000001018', '01', 'DLV_1018', 'P', '1058', 'SP', '3518800', '0006', 'Vila Augusta', '706', NULL, '(11) 96358-9586', '-23.460000', '-46.546000', 'DLV_TEL', NULL, '2025-03-14 19:27:54.278', NULL, NULL, NULL),
  ('0001', '0000005019', '0000001019', '01', 'DLV_1019', 'P', '1058', 'SP', '3550308', '0001', 'Vila Mariana', '743', NULL, '(11) 96489-1563', '-23.576000', '-46.655000', 'DLV_99F', NULL, '2025-03-14 19:32:07.349', NULL, NULL, NULL),
  ('0001', '0000005020', '0000001020', '01', 'DLV_1020', '5', '1058', 'SP', '3550308', '0002', 'Moema', '780', NULL, '(11) 96620-2540', '-23.572000', '-46.660000', 'DLV_TEL', NULL, '2025-03-14 19:37:20.420', NULL, '2025-03-14 20:05:20.420', NULL),
  ('0001', '0000005021', '0000001021', '01', 'DLV_1021', 'P', '1058', 'SP', '3550308', '0003', 'Pinheiros', '817', NULL, '(11) 96751-3517', '-23.568000', '-46.630000', 'DLV_TEL', NULL, '2025-03-14 19:42:33.491', NULL, NULL, NULL),
  ('0001', '0000005022', '0000001022', '01', 'DLV_1022', 'P', '1058', 'SP', '3550308', '0004', 'Perdizes', '854', NULL, '(11) 96882-4494', '-23.564000', '-46.635000', 'DLV_ANT', NULL, '2025-03-14 19:47:46.562', NULL, NULL, NULL),
  ('0001', '0000005023', '0000001023', '01', 'ENC_1023', 'P', '1058', 'SP', '3518800', '0005', 'Centro', '891', NULL, '(11) 97013-5471', '-23.445000', '-46.538000', 'DLV_TEL', NULL, '2025-03-14 19:52:59.633', '2025-03-15 13:30:00.000', NULL, NULL),
  ('0001', '0000005024', '0000001024', '01', 'DLV_1024', '5', '1058', 'SP', '3518800', '0006', 'Vila Augusta', '928', NULL, '(11) 97144-6448', '-23.442000', '-46.542000', 'DLV_TEL', NULL, '2025-03-14 19:57:12.704', NULL, '2025-03-14 20:25:12.704', NULL),
  ('0001', '0000005025', '0000001025', '01', 'DLV_1025', '5', '1058', 'SP', '3550308', '0001', 'Vila Mariana', '965', NULL, '(11) 97275-7425', '-23.552000', '-46.650000', 'DLV_TEL', NULL, '2025-03-14 20:02:25.775', NULL, '2025-03-14 20:30:25.775', NULL),
  ('0001', '0000005026', '0000001026', '01', 'DLV_1026', 'P', '1058', 'SP', '3550308', '0002', 'Moema', '1002', NULL, '(11) 97406-8402', '-23.548000', '-46.655000', 'DLV_TEL', NULL, '2025-03-14 20:07:38.846', NULL, NULL, NULL),
  ('0001', '0000005027', '0000001027', '01', 'DLV_1027', 'P', '1058', 'SP', '3550308', '0003', 'Pinheiros', '1039', NULL, '(11) 97537-9379', '-23.580000', '-46.660000', 'DLV_ORD', NULL, '2025-03-14 20:12:51.917', NULL, NULL, NULL),
  ('0001', '0000005028', '0000001028', '01', 'DLV_1028', 'P', '1058', 'SP', '3550308', '0004', 'Perdizes', '1076', NULL, '(11) 97668-1356', '-23.576000', '-46.630000', 'DLV_TEL', NULL, '2025-03-14 20:17:04.988', NULL, NULL, NULL),
  ('0001', '0000005029', '0000001029', '01', 'DLV_1029', 'P', '1058', 'SP', '3518800', '0005', 'Centro', '1113', NULL, '(11) 97799-2333', '-23.454000', '-46.534000', 'DLV_TEL', NULL, '2025-03-14 20:22:17.059', NULL, NULL, NULL),
  ('0001', '0000005030', '0000001030', '01', 'DLV_1030', 'P', '1058', 'SP', '3518800', '0006', 'Vila Augusta', '1150', NULL, '(11) 97930-3310', '-23.451000', '-46.538000', 'DLV_TEL', NULL, '2025-03-14 20:27:30.130', NULL, NULL, NULL),
  ('0001', '0000005031', '0000001031', '01', 'DLV_1031', '5', '1058', 'SP', '3550308', '0001', 'Vila Mariana', '1187', NULL, '(11) 98061-4287', '-23.564000', '-46.645000', 'DLV_TEL', NULL, '2025-03-14 20:32:43.201', NULL, '2025-03-14 21:00:43.201', '2025-03-14 21:45:43.201'),
  ('0001', '0000005032', '0000001032', '01', 'DLV_1032', 'X', '1058', 'SP', '3550308', '0002', 'Moema', '1224', NULL, '(11) 98192-5264', '-23.560000', '-46.650000', 'DLV_TEL', 'F', '2025-03-14 20:37:56.272', NULL, '2025-03-14 21:05:56.272', '2025-03-14 21:50:56.272'),
  ('0001', '0000005033', '0000001033', '01', 'DLV_1033', 'P', '1058', 'SP', '3550308', '0003', 'Pinheiros', '1261', NULL, '(11) 98323-6241', '-23.556000', '-46.655000', 'DLV_TEL', NULL, '2025-03-14 20:42:09.343', NULL, NULL, NULL),
  ('0001', '0000005034', '0000001034', '02', 'DLV_1034', 'P', '1058', 'SP', '3518800', '0005', 'Centro', '1298', NULL, '(11) 98454-7218', '-23.439000', '-46.554000', 'DLV_TEL', NULL, '2025-03-14 20:47:22.414', NULL, NULL, NULL),
  ('0001', '0000005035', '0000001035', '02', 'DLV_1035', 'P', '1058', 'SP', '3518800', '0006', 'Vila Augusta', '1335', NULL, '(11) 98585-8195', '-23.436000', '-46.530000', 'DLV_IFO', 'S', '2025-03-14 20:52:35.485', NULL, NULL, NULL);

INSERT INTO VENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, CDLOJA, NRVENDAREST, NRCOMANDAVND, DSCOMANDAVND, NRCOMANDAEXT, IDORIGEMVENDA, IDSITUVENDA, IDIMPVENDA, IDRETBALLOJA, CDCLIENTE, CDCONSUMIDOR, CDOPERADOR, CDVENDEDOR, NRENTREGAPEDVND, DTABERTUR, DTVENDA, DTSAIDAVENDA, DTCHEGAVENDA, DTHRAGENDADA, CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, DSBAIRRO, NMBAIRRO, DSENDECONSVENDA, DSCOMPLENDCOVEN, DSREFENDCONSVEN, NRCEPCONSVENDA, DSAREAATENDVEN, DSOBSCOMANDA, IDTPEMISVEND, NRCUPOMFIS, NRNOTAFISCALCE, VRTXSEVENDA, VRDESCVENDA) VALUES
  ('0001', '001', '0000000101', '01', '0000005001', '0000001001', 'DLV_1001', NULL, 'DLV_TEL', 'O', 'S', 'N', '0001', '00000001', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 18:05:13.071', NULL, NULL, NULL, '1058', 'SP', '3550308', '0001', 'Vila Mariana', 'Vila Mariana', 'Rua Joaquim Távora, 77', 'Casa 2', 'Portão azul', '04010007', NULL, NULL, 'E', '020001', NULL, 5.00, 0.00),
  ('0001', '001', '0000000102', '01', '0000005002', '0000001002', 'DLV_1002', NULL, 'DLV_TEL', 'O', 'A', 'N', '0001', '00000002', '000000000001', '0001', '0001900001', '2025-03-14 17:00:00.000', '2025-03-14 18:10:26.142', '2025-03-14 18:35:26.142', NULL, NULL, '1058', 'SP', '3550308', '0002', 'Moema', 'Moema', 'Rua Canário, 114', NULL, 'Em frente ao mercado', '04077014', NULL, NULL, 'E', '020002', NULL, 5.00, 0.00),
  ('0001', '001', '0000000103', '01', '0000005003', '0000001003', 'DLV_1003', NULL, 'DLV_TEL', 'O', 'A', 'N', '0001', '00000003', '000000000001', '0001', '0001900001', '2025-03-14 17:00:00.000', '2025-03-14 18:15:39.213', '2025-03-14 18:40:39.213', NULL, NULL, '1058', 'SP', '3550308', '0003', 'Pinheiros', 'Pinheiros', 'Rua dos Pinheiros, 151', 'Bloco B, apto 113', 'Ao lado da farmácia; casa dos fundos', '05422021', NULL, NULL, 'E', '020003', NULL, 5.00, 0.00),
  ('0001', '001', '0000000104', '01', '0000005004', '0000001004', 'DLV_1004', '4821', 'DLV_IFO', 'O', 'S', 'N', '0001', '00000004', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 18:20:52.284', NULL, NULL, NULL, '1058', 'SP', '3550308', '0004', 'Perdizes', 'Perdizes', 'Rua Monte Alegre, 188', NULL, NULL, '05013028', NULL, 'Troco para R$ 100,00', 'E', '020004', NULL, 5.00, 0.00),
  ('0001', '001', '0000000105', '01', '0000005005', '0000001005', 'DLV_1005', NULL, 'DLV_TEL', 'O', 'A', 'N', '0001', '00000005', '000000000001', '0002', '0001900002', '2025-03-14 17:00:00.000', '2025-03-14 18:25:05.355', '2025-03-14 18:50:05.355', NULL, NULL, '1058', 'SP', '3518800', '0005', 'Centro', 'Centro', 'Rua Sete de Setembro, 225', 'Fundos', 'Próximo à padaria', '07011035', NULL, NULL, 'E', '020005', NULL, 7.00, 0.00),
  ('0001', '001', '0000000106', '01', '0000005006', '0000001006', 'DLV_1006', NULL, 'DLV_TEL', 'O', 'A', 'N', '0001', '00000006', '000000000001', '0002', '0001900002', '2025-03-14 17:00:00.000', '2025-03-14 18:30:18.426', '2025-03-14 18:55:18.426', NULL, NULL, '1058', 'SP', '3518800', '0006', 'Vila Augusta', 'Vila Augusta', 'Rua Capitão Gabriel, 262', 'Apto 42', 'Portão azul', '07023042', NULL, NULL, 'E', '020006', NULL, 7.00, 0.00),
  ('0001', '001', '0000000107', '01', '0000005007', '0000001007', 'ENC_1007', NULL, 'DLV_TEL', 'O', 'S', 'N', '0001', '00000007', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 18:35:31.497', NULL, NULL, '2025-03-15 13:00:00.000', '1058', 'SP', '3550308', '0001', 'Vila Mariana', 'Vila Mariana', 'Rua Joaquim Távora, 299', 'Casa 2', 'Em frente ao mercado', '04010049', NULL, NULL, 'E', '020007', NULL, 5.00, 0.00),
  ('0001', '001', '0000000108', '01', '0000005008', '0000001008', 'DLV_1008', NULL, 'DLV_TEL', 'O', 'A', 'N', '0001', '00000008', '000000000001', '0002', '0001900002', '2025-03-14 17:00:00.000', '2025-03-14 18:40:44.568', '2025-03-14 19:05:44.568', NULL, NULL, '1058', 'SP', '3550308', '0002', 'Moema', 'Moema', 'Rua Canário, 336', NULL, 'Ao lado da farmácia; casa dos fundos', '04077056', NULL, 'Troco para R$ 100,00', 'E', '020008', NULL, 5.00, 0.00),
  ('0001', '001', '0000000109', '01', '0000005009', '0000001009', 'DLV_1009', 'UB-77310', 'DLV_UBR', 'O', 'S', 'N', '0001', '00000009', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 18:45:57.639', NULL, NULL, NULL, '1058', 'SP', '3550308', '0003', 'Pinheiros', 'Pinheiros', 'Rua dos Pinheiros, 373', 'Bloco B, apto 113', NULL, '05422063', NULL, NULL, 'E', '020009', NULL, 5.00, 3.00),
  ('0001', '001', '0000000110', '01', '0000005010', '0000001010', 'DLV_1010', NULL, 'DLV_TEL', 'O', 'S', 'N', '0001', '00000010', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 18:50:10.710', NULL, NULL, NULL, '1058', 'SP', '3550308', '0004', 'Perdizes', 'Perdizes', 'Rua Monte Alegre, 410', NULL, 'Próximo à padaria', '05013070', NULL, NULL, 'E', '020010', NULL, 5.00, 0.00),
  ('0001', '001', '0000000111', '01', '0000005011', '0000001011', 'DLV_1011', NULL, 'DLV_TEL', 'O', 'A', 'N', '0001', '00000011', '000000000001', '0003', '0001900003', '2025-03-14 17:00:00.000', '2025-03-14 18:55:23.781', '2025-03-14 19:20:23.781', NULL, NULL, '1058', 'SP', '3518800', '0005', 'Centro', 'Centro', 'Rua Sete de Setembro, 447', 'Fundos', 'Portão azul', '07011077', NULL, NULL, 'E', '020011', NULL, 7.00, 0.00),
  ('0001', '001', '0000000112', '01', '0000005012', '0000001012', 'DLV_1012', NULL, 'DLV_TEL', 'O', 'S', 'N', '0001', '00000012', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 19:00:36.852', NULL, NULL, NULL, '1058', 'SP', '3518800', '0006', 'Vila Augusta', 'Vila Augusta', 'Rua Capitão Gabriel, 484', 'Apto 42', 'Em frente ao mercado', '07023084', NULL, 'Troco para R$ 100,00', 'E', '020012', NULL, 7.00, 0.00),
  ('0001', '001', '0000000113', '01', '0000005013', '0000001013', 'DLV_1013', NULL, 'DLV_TEL', 'O', 'S', 'N', '0001', '00000013', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 19:05:49.923', NULL, NULL, NULL, '1058', 'SP', '3518800', '0099', 'Jardim Tranquilidade', 'Jardim Tranquilidade', 'Rua Harmonia, 521', 'Casa 2', 'Ao lado da farmácia; casa dos fundos', '07051091', NULL, NULL, 'E', '020013', NULL, 7.00, 0.00),
  ('0001', '001', '0000000114', '01', '0000005014', '0000001014', 'DLV_1014', 'RP-5561', 'DLV_RAP', 'O', 'S', 'N', '0001', '00000014', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 19:10:02.994', NULL, NULL, NULL, '1058', 'SP', '3550308', '0002', 'Moema', 'Moema', 'Rua Canário, 558', NULL, NULL, '04077098', NULL, NULL, 'E', '020014', NULL, 5.00, 0.00),
  ('0001', '001', '0000000115', '01', '0000005015', '0000001015', 'ENC_1015', NULL, 'DLV_TEL', 'O', 'S', 'N', '0001', '00000015', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 19:15:15.065', NULL, NULL, '2025-03-15 12:30:00.000', '1058', 'SP', '3550308', '0003', 'Pinheiros', 'Pinheiros', 'Rua dos Pinheiros, 595', 'Bloco B, apto 113', 'Próximo à padaria', '05422105', NULL, NULL, 'E', '020015', NULL, 5.00, 0.00),
  ('0001', '001', '0000000116', '01', '0000005016', '0000001016', 'DLV_1016', NULL, 'DLV_TEL', 'O', 'A', 'N', '0001', '00000016', '000000000001', '0001', '0001900004', '2025-03-14 17:00:00.000', '2025-03-14 19:20:28.136', '2025-03-14 19:45:28.136', NULL, NULL, '1058', 'SP', '3550308', '0004', 'Perdizes', 'Perdizes', 'Rua Monte Alegre, 632', NULL, 'Portão azul', '05013112', NULL, 'Troco para R$ 100,00', 'E', '020016', NULL, 5.00, 0.00),
  ('0001', '001', '0000000117', '01', '0000005017', '0000001017', 'DLV_1017', NULL, 'DLV_TEL', 'O', 'A', 'N', '0001', '00000017', '000000000001', '0001', '0001900004', '2025-03-14 17:00:00.000', '2025-03-14 19:25:41.207', '2025-03-14 19:50:41.207', NULL, NULL, '1058', 'SP', '3518800', '0005', 'Centro', 'Centro', 'Rua Sete de Setembro, 669', 'Fundos', 'Em frente ao mercado', '07011119', NULL, NULL, 'E', '020017', NULL, 7.00, 0.00),
  ('0001', '001', '0000000118', '01', '0000005018', '0000001018', 'DLV_1018', NULL, 'DLV_TEL', 'O', 'S', 'N', '0001', '00000018', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 19:30:54.278', NULL, NULL, NULL, '1058', 'SP', '3518800', '0006', 'Vila Augusta', 'Vila Augusta', 'Rua Capitão Gabriel, 706', 'Apto 42', 'Ao lado da farmácia; casa dos fundos', '07023126', NULL, NULL, 'E', '020018', NULL, 7.00, 3.00),
  ('0001', '001', '0000000119', '01', '0000005019', '0000001019', 'DLV_1019', '99-2044', 'DLV_99F', 'O', 'S', 'N', '0001', '00000019', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 19:35:07.349', NULL, NULL, NULL, '1058', 'SP', '3550308', '0001', 'Vila Mariana', 'Vila Mariana', 'Rua Joaquim Távora, 743', 'Casa 2', NULL, '04010133', NULL, NULL, 'E', '020019', NULL, 5.00, 0.00),
  ('0001', '001', '0000000120', '01', '0000005020', '0000001020', 'DLV_1020', NULL, 'DLV_TEL', 'O', 'A', 'N', '0001', '00000020', '000000000001', '0002', '0001900005', '2025-03-14 17:00:00.000', '2025-03-14 19:40:20.420', '2025-03-14 20:05:20.420', NULL, NULL, '1058', 'SP', '3550308', '0002', 'Moema', 'Moema', 'Rua Canário, 780', NULL, 'Próximo à padaria', '04077140', NULL, 'Troco para R$ 100,00', 'E', '020020', NULL, 5.00, 0.00),
  ('0001', '001', '0000000121', '01', '0000005021', '0000001021', 'DLV_1021', NULL, 'DLV_TEL', 'O', 'S', 'N', '0001', '00000021', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 19:45:33.491', NULL, NULL, NULL, '1058', 'SP', '3550308', '0003', 'Pinheiros', 'Pinheiros', 'Rua dos Pinheiros, 817', 'Bloco B, apto 113', 'Portão azul', '05422147', NULL, NULL, 'E', '020021', NULL, 5.00, 0.00),
  ('0001', '001', '0000000122', '01', '0000005022', '0000001022', 'DLV_1022', 'AN-318', 'DLV_ANT', 'O', 'S', 'N', '0001', '00000022', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 19:50:46.562', NULL, NULL, NULL, '1058', 'SP', '3550308', '0004', 'Perdizes', 'Perdizes', 'Rua Monte Alegre, 854', NULL, 'Em frente ao mercado', '05013154', NULL, NULL, 'E', '020022', NULL, 5.00, 0.00),
  ('0001', '001', '0000000123', '01', '0000005023', '0000001023', 'ENC_1023', NULL, 'DLV_TEL', 'O', 'S', 'N', '0001', '00000023', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 19:55:59.633', NULL, NULL, '2025-03-15 13:30:00.000', '1058', 'SP', '3518800', '0005', 'Centro', 'Centro', 'Rua Sete de Setembro, 891', 'Fundos', 'Ao lado da farmácia; casa dos fundos', '07011161', NULL, NULL, 'E', '020023', NULL, 7.00, 0.00),
  ('0001', '001', '0000000124', '01', '0000005024', '0000001024', 'DLV_1024', NULL, 'DLV_TEL', 'O', 'A', 'N', '0001', '00000024', '000000000001', '0003', '0001900006', '2025-03-14 17:00:00.000', '2025-03-14 20:00:12.704', '2025-03-14 20:25:12.704', NULL, NULL, '1058', 'SP', '3518800', '0006', 'Vila Augusta', 'Vila Augusta', 'Rua Capitão Gabriel, 928', 'Apto 42', NULL, '07023168', NULL, 'Troco para R$ 100,00', 'E', '020024', NULL, 7.00, 0.00),
  ('0001', '001', '0000000125', '01', '0000005025', '0000001025', 'DLV_1025', NULL, 'DLV_TEL', 'O', 'A', 'N', '0001', '00000025', '000000000001', '0003', '0001900006', '2025-03-14 17:00:00.000', '2025-03-14 20:05:25.775', '2025-03-14 20:30:25.775', NULL, NULL, '1058', 'SP', '3550308', '0001', 'Vila Mariana', 'Vila Mariana', 'Rua Joaquim Távora, 965', 'Casa 2', 'Próximo à padaria', '04010175', NULL, NULL, 'E', '020025', NULL, 5.00, 0.00),
  ('0001', '001', '0000000126', '01', '0000005026', '0000001026', 'DLV_1026', NULL, 'DLV_TEL', 'O', 'S', 'N', '0001', '00000026', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 20:10:38.846', NULL, NULL, NULL, '1058', 'SP', '3550308', '0002', 'Moema', 'Moema', 'Rua Canário, 1002', NULL, 'Portão azul', '04077182', NULL, NULL, 'E', '020026', NULL, 5.00, 0.00),
  ('0001', '001', '0000000127', '01', '0000005027', '0000001027', 'DLV_1027', 'EXT-9001', 'DLV_ORD', 'O', 'S', 'N', '0001', '00000027', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 20:15:51.917', NULL, NULL, NULL, '1058', 'SP', '3550308', '0003', 'Pinheiros', 'Pinheiros', 'Rua dos Pinheiros, 1039', 'Bloco B, apto 113', 'Em frente ao mercado', '05422189', NULL, NULL, 'E', '020027', NULL, 5.00, 3.00),
  ('0001', '001', '0000000128', '01', '0000005028', '0000001028', 'DLV_1028', NULL, 'DLV_TEL', 'O', 'S', 'N', '0001', '00000028', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 20:20:04.988', NULL, NULL, NULL, '1058', 'SP', '3550308', '0004', 'Perdizes', 'Perdizes', 'Rua Monte Alegre, 1076', NULL, 'Ao lado da farmácia; casa dos fundos', '05013196', NULL, 'Troco para R$ 100,00', 'E', '020028', NULL, 5.00, 0.00),
  ('0001', '001', '0000000129', '01', '0000005029', '0000001029', 'DLV_1029', NULL, 'DLV_TEL', 'O', 'S', 'S', '0001', '00000029', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 20:25:17.059', NULL, NULL, NULL, '1058', 'SP', '3518800', '0005', 'Centro', 'Centro', 'Rua Sete de Setembro, 1113', 'Fundos', NULL, '07011203', NULL, NULL, 'E', '020029', NULL, 7.00, 0.00),
  ('0001', '001', '0000000130', '01', '0000005030', '0000001030', 'DLV_1030', NULL, 'DLV_TEL', 'O', 'S', 'N', '0001', '00000030', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 20:30:30.130', NULL, NULL, NULL, '1058', 'SP', '3518800', '0006', 'Vila Augusta', 'Vila Augusta', 'Rua Capitão Gabriel, 1150', 'Apto 42', 'Próximo à padaria', '07023210', NULL, NULL, 'E', '020030', NULL, 7.00, 0.00),
  ('0001', '001', '0000000131', '01', '0000005031', '0000001031', 'DLV_1031', NULL, 'DLV_TEL', 'O', 'A', 'N', '0001', '00000031', '000000000001', '0001', '0001900007', '2025-03-14 17:00:00.000', '2025-03-14 20:35:43.201', '2025-03-14 21:00:43.201', '2025-03-14 21:45:43.201', NULL, '1058', 'SP', '3550308', '0001', 'Vila Mariana', 'Vila Mariana', 'Rua Joaquim Távora, 1187', 'Casa 2', 'Portão azul', '04010217', NULL, NULL, 'E', '020031', NULL, 5.00, 0.00),
  ('0001', '001', '0000000132', '01', '0000005032', '0000001032', 'DLV_1032', NULL, 'DLV_TEL', 'O', 'A', 'N', '0001', '00000032', '000000000001', '0001', '0001900007', '2025-03-14 17:00:00.000', '2025-03-14 20:40:56.272', '2025-03-14 21:05:56.272', '2025-03-14 21:50:56.272', NULL, '1058', 'SP', '3550308', '0002', 'Moema', 'Moema', 'Rua Canário, 1224', NULL, 'Em frente ao mercado', '04077224', NULL, 'Troco para R$ 100,00', 'E', '020032', NULL, 5.00, 0.00),
  ('0001', '001', '0000000133', '01', '0000005033', '0000001033', 'DLV_1033', NULL, 'DLV_TEL', 'F', 'S', 'N', '0001', '00000033', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 20:45:09.343', NULL, NULL, NULL, '1058', 'SP', '3550308', '0003', 'Pinheiros', 'Pinheiros', 'Rua dos Pinheiros, 1261', 'Bloco B, apto 113', 'Ao lado da farmácia; casa dos fundos', '05422231', NULL, NULL, 'E', '020033', NULL, 5.00, 0.00),
  ('0001', '002', '0000000134', '02', '0000005034', '0000001034', 'DLV_1034', NULL, 'DLV_TEL', 'O', 'S', 'N', '0001', '00000034', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 20:50:22.414', NULL, NULL, NULL, '1058', 'SP', '3518800', '0005', 'Centro', 'Centro', 'Avenida Salgado Filho, 1298', NULL, NULL, '07011238', 'Entrega própria', NULL, 'E', '020034', NULL, 7.00, 0.00),
  ('0001', '002', '0000000135', '02', '0000005035', '0000001035', 'DLV_1035', '5310', 'DLV_IFO', 'O', 'S', 'N', '0001', '00000035', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 20:55:35.485', NULL, NULL, NULL, '1058', 'SP', '3518800', '0006', 'Vila Augusta', 'Vila Augusta', 'Avenida Paulo Faccini, 1335', 'Fundos', 'Próximo à padaria', '07023245', 'Entrega própria', NULL, 'E', '020035', NULL, 7.00, 0.00),
  ('0001', '001', '0000000136', '01', NULL, NULL, NULL, NULL, 'BAL', 'O', 'S', 'S', '0001', '00000036', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 19:30:00.000', NULL, NULL, NULL, '1058', 'SP', '3550308', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'E', '020136', NULL, 0.00, 0.00);

-- Items and observations.
INSERT INTO ITEMVENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUITVEND, NRSEQPRODCOMIT, CDPRODUTO, CDPRODPROMOCAO, DSPRODUTOGEN, QTPRODVEND, VRUNITVEND, VRDESITVEND, DSOBSPEDDIGITA) VALUES
  ('0001', '001', '0000000101', '001', '001', '101', NULL, NULL, 1.00, 52.90, 5.00, 'Caprichar no queijo'),
  ('0001', '001', '0000000101', '002', '002', '300', NULL, NULL, 1.00, 12.00, 0.00, NULL),
  ('0001', '001', '0000000102', '001', '001', '102', NULL, NULL, 1.00, 59.90, 0.00, NULL),
  ('0001', '001', '0000000102', '002', '002', '301', NULL, NULL, 1.00, 9.50, 0.00, NULL),
  ('0001', '001', '0000000102', '003', '003', '400', NULL, NULL, 1.00, 18.00, 0.00, NULL),
  ('0001', '001', '0000000103', '001', '001', '103', NULL, NULL, 1.00, 57.90, 0.00, NULL),
  ('0001', '001', '0000000103', '002', '002', '302', NULL, NULL, 1.00, 4.00, 0.00, NULL),
  ('0001', '001', '0000000104', '001', '001', '104', NULL, NULL, 1.00, 44.90, 0.00, 'Tocar o interfone; não buzinar'),
  ('0001', '001', '0000000104', '002', '002', '300', NULL, NULL, 1.00, 12.00, 0.00, NULL),
  ('0001', '001', '0000000105', '001', '001', '200', NULL, NULL, 1.00, 38.50, 0.00, 'Caprichar no queijo'),
  ('0001', '001', '0000000105', '002', '002', '301', NULL, NULL, 1.00, 9.50, 0.00, NULL),
  ('0001', '001', '0000000106', '001', '001', '201', NULL, NULL, 1.00, 34.00, 0.00, NULL),
  ('0001', '001', '0000000107', '001', '001', '500', NULL, NULL, 1.00, 0.00, 0.00, NULL),
  ('0001', '001', '0000000107', '002', '002', '101', '500', NULL, 1.00, 52.90, 0.00, NULL),
  ('0001', '001', '0000000107', '003', '003', '300', '500', NULL, 1.00, 12.00, 0.00, NULL),
  ('0001', '001', '0000000108', '001', '001', '100', NULL, NULL, 1.00, 54.90, 0.00, 'Tocar o interfone; não buzinar'),
  ('0001', '001', '0000000109', '001', '001', '101', NULL, NULL, 1.00, 52.90, 0.00, 'Caprichar no queijo'),
  ('0001', '001', '0000000109', '002', '002', '300', NULL, NULL, 1.00, 12.00, 0.00, NULL),
  ('0001', '001', '0000000110', '001', '001', '102', NULL, NULL, 1.00, 59.90, 0.00, NULL),
  ('0001', '001', '0000000110', '002', '002', '301', NULL, NULL, 1.00, 9.50, 0.00, NULL),
  ('0001', '001', '0000000110', '003', '003', '400', NULL, NULL, 1.00, 18.00, 0.00, NULL),
  ('0001', '001', '0000000111', '001', '001', '103', NULL, NULL, 1.00, 57.90, 5.00, NULL),
  ('0001', '001', '0000000111', '002', '002', '302', NULL, NULL, 1.00, 4.00, 0.00, NULL),
  ('0001', '001', '0000000112', '001', '001', '104', NULL, NULL, 1.00, 44.90, 0.00, 'Tocar o interfone; não buzinar'),
  ('0001', '001', '0000000112', '002', '002', '300', NULL, NULL, 1.00, 12.00, 0.00, NULL),
  ('0001', '001', '0000000113', '001', '001', '200', NULL, NULL, 1.00, 38.50, 0.00, 'Caprichar no queijo'),
  ('0001', '001', '0000000113', '002', '002', '301', NULL, NULL, 1.00, 9.50, 0.00, NULL),
  ('0001', '001', '0000000114', '001', '001', '201', NULL, NULL, 1.00, 34.00, 0.00, NULL),
  ('0001', '001', '0000000115', '001', '001', '500', NULL, NULL, 1.00, 0.00, 0.00, NULL),
  ('0001', '001', '0000000115', '002', '002', '101', '500', NULL, 1.00, 52.90, 0.00, NULL),
  ('0001', '001', '0000000115', '003', '003', '300', '500', NULL, 2.00, 12.00, 0.00, NULL),
  ('0001', '001', '0000000116', '001', '001', '100', NULL, NULL, 1.00, 54.90, 0.00, 'Tocar o interfone; não buzinar'),
  ('0001', '001', '0000000117', '001', '001', '101', NULL, NULL, 1.00, 52.90, 0.00, 'Caprichar no queijo'),
  ('0001', '001', '0000000117', '002', '002', '300', NULL, NULL, 1.00, 12.00, 0.00, NULL),
  ('0001', '001', '0000000118', '001', '001', '102', NULL, NULL, 1.00, 59.90, 0.00, NULL),
  ('0001', '001', '0000000118', '002', '002', '301', NULL, NULL, 1.00, 9.50, 0.00, NULL),
  ('0001', '001', '0000000118', '003', '003', '400', NULL, NULL, 1.00, 18.00, 0.00, NULL),
  ('0001', '001', '0000000119', '001', '001', '103', NULL, NULL, 1.00, 57.90, 0.00, NULL),
  ('0001', '001', '0000000119', '002', '002', '302', NULL, NULL, 1.00, 4.00, 0.00, NULL),
  ('0001', '001', '0000000120', '001', '001', '104', NULL, NULL, 1.00, 44.90, 0.00, 'Tocar o interfone; não buzinar'),
  ('0001', '001', '0000000120', '002', '002', '300', NULL, NULL, 2.00, 12.00, 0.00, NULL),
  ('0001', '001', '0000000121', '001', '001', '200', NULL, NULL, 1.00, 38.50, 5.00, 'Caprichar no queijo'),
  ('0001', '001', '0000000121', '002', '002', '301', NULL, NULL, 1.00, 9.50, 0.00, NULL),
  ('0001', '001', '0000000122', '001', '001', '201', NULL, NULL, 1.00, 34.00, 0.00, NULL),
  ('0001', '001', '0000000123', '001', '001', '500', NULL, NULL, 1.00, 0.00, 0.00, NULL),
  ('0001', '001', '0000000123', '002', '002', '101', '500', NULL, 1.00, 52.90, 0.00, NULL),
  ('0001', '001', '0000000123', '003', '003', '300', '500', NULL, 1.00, 12.00, 0.00, NULL),
  ('0001', '001', '0000000124', '001', '001', '100', NULL, NULL, 1.00, 54.90, 0.00, 'Tocar o interfone; não buzinar'),
  ('0001', '001', '0000000125', '001', '001', '101', NULL, NULL, 1.00, 52.90, 0.00, 'Caprichar no queijo'),
  ('0001', '001', '0000000125', '002', '002', '300', NULL, NULL, 2.00, 12.00, 0.00, NULL),
  ('0001', '001', '0000000126', '001', '001', '102', NULL, NULL, 1.00, 59.90, 0.00, NULL),
  ('0001', '001', '0000000126', '002', '002', '301', NULL, NULL, 1.00, 9.50, 0.00, NULL),
  ('0001', '001', '0000000126', '003', '003', '400', NULL, NULL, 1.00, 18.00, 0.00, NULL),
  ('0001', '001', '0000000127', '001', '001', '103', NULL, NULL, 1.00, 57.90, 0.00, NULL),
  ('0001', '001', '0000000127', '002', '002', '302', NULL, NULL, 1.00, 4.00, 0.00, NULL),
  ('0001', '001', '0000000128', '001', '001', '104', NULL, NULL, 1.00, 44.90, 0.00, 'Tocar o interfone; não buzinar'),
  ('0001', '001', '0000000128', '002', '002', '300', NULL, NULL, 1.00, 12.00, 0.00, NULL),
  ('0001', '001', '0000000129', '001', '001', '200', NULL, NULL, 1.00, 38.50, 0.00, 'Caprichar no queijo'),
  ('0001', '001', '0000000129', '002', '002', '301', NULL, NULL, 1.00, 9.50, 0.00, NULL),
  ('0001', '001', '0000000130', '001', '001', '201', NULL, NULL, 1.00, 34.00, 0.00, NULL),
  ('0001', '001', '0000000131', '001', '001', '500', NULL, NULL, 1.00, 0.00, 5.00, NULL),
  ('0001', '001', '0000000131', '002', '002', '101', '500', NULL, 1.00, 52.90, 0.00, NULL),
  ('0001', '001', '0000000131', '003', '003', '300', '500', NULL, 1.00, 12.00, 0.00, NULL),
  ('0001', '001', '0000000132', '001', '001', '100', NULL, NULL, 1.00, 54.90, 0.00, 'Tocar o interfone; não buzinar'),
  ('0001', '001', '0000000133', '001', '001', '101', NULL, NULL, 1.00, 52.90, 0.00, 'Caprichar no queijo'),
  ('0001', '001', '0000000133', '002', '002', '300', NULL, NULL, 1.00, 12.00, 0.00, NULL),
  ('0001', '002', '0000000134', '001', '001', '102', NULL, NULL, 1.00, 59.90, 0.00, NULL),
  ('0001', '002', '0000000134', '002', '002', '301', NULL, NULL, 1.00, 9.50, 0.00, NULL),
  ('0001', '002', '0000000134', '003', '003', '400', NULL, NULL, 1.00, 18.00, 0.00, NULL),
  ('0001', '002', '0000000135', '001', '001', '103', NULL, NULL, 1.00, 57.90, 0.00, NULL),
  ('0001', '002', '0000000135', '002', '002', '302', NULL, NULL, 1.00, 4.00, 0.00, NULL);

INSERT INTO OBSITEMVENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUITVEND, CDGRPOCOR, CDOCORR) VALUES
  ('0001', '001', '0000000101', '001', '0001', '0002'),
  ('0001', '001', '0000000103', '001', '0001', '0004'),
  ('0001', '001', '0000000104', '001', '0001', '0001'),
  ('0001', '001', '0000000104', '001', '0001', '0002'),
  ('0001', '001', '0000000107', '002', '0001', '0004'),
  ('0001', '001', '0000000107', '002', '0002', '0002'),
  ('0001', '001', '0000000109', '001', '0001', '0002'),
  ('0001', '001', '0000000110', '001', '0001', '0003'),
  ('0001', '001', '0000000110', '001', '0001', '0004'),
  ('0001', '001', '0000000112', '001', '0001', '0001'),
  ('0001', '001', '0000000112', '001', '0001', '0002'),
  ('0001', '001', '0000000115', '002', '0001', '0004'),
  ('0001', '001', '0000000116', '001', '0001', '0001'),
  ('0001', '001', '0000000116', '001', '0001', '0002'),
  ('0001', '001', '0000000118', '001', '0001', '0003'),
  ('0001', '001', '0000000118', '001', '0001', '0004'),
  ('0001', '001', '0000000119', '001', '0001', '0004'),
  ('0001', '001', '0000000124', '001', '0001', '0001'),
  ('0001', '001', '0000000124', '001', '0001', '0002'),
  ('0001', '001', '0000000125', '001', '0001', '0002'),
  ('0001', '001', '0000000127', '001', '0001', '0004'),
  ('0001', '001', '0000000128', '001', '0001', '0001'),
  ('0001', '001', '0000000128', '001', '0001', '0002'),
  ('0001', '001', '0000000128', '001', '0002', '0002'),
  ('0001', '001', '0000000131', '002', '0001', '0004'),
  ('0001', '001', '0000000133', '001', '0001', '0002'),
  ('0001', '002', '0000000134', '001', '0001', '0003'),
  ('0001', '002', '0000000134', '001', '0001', '0004');

INSERT INTO OBSITEMVENDAEST (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUITVEND, CDGRPOCOR, CDOCORR) VALUES
  ('0001', '001', '0000000105', '001', '0002', '0001'),
  ('0001', '001', '0000000110', '001', '0002', '0001'),
  ('0001', '001', '0000000115', '001', '0002', '0001'),
  ('0001', '001', '0000000120', '001', '0002', '0001'),
  ('0001', '001', '0000000125', '001', '0002', '0001'),
  ('0001', '001', '0000000130', '001', '0002', '0001'),
  ('0001', '002', '0000000135', '001', '0002', '0001');

INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, CDPRODUTO, QTPRODCOMVEN, VRPRECCOMVEN, VRPRECCLCOMVEN, VRDESCCOMVEN, VRACRCOMVEN, TXPRODCOMVEN, IDSTPRCOMVEN) VALUES
  ('0001', '0000005001', '0000001001', '001', '101', 1.00, 52.90, NULL, 5.00, 0.00, 'Caprichar no queijo', 'A'),
  ('0001', '0000005001', '0000001001', '002', '300', 1.00, 12.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005002', '0000001002', '001', '102', 1.00, 59.90, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005002', '0000001002', '002', '301', 1.00, 9.50, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005002', '0000001002', '003', '400', 1.00, 18.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005003', '0000001003', '001', '103', 1.00, 57.90, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005003', '0000001003', '002', '302', 1.00, 4.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005004', '0000001004', '001', '104', 1.00, 44.90, NULL, 0.00, 0.00, 'Tocar o interfone; não buzinar', 'A'),
  ('0001', '0000005004', '0000001004', '002', '300', 1.00, 12.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005005', '0000001005', '001', '200', 1.00, 38.50, NULL, 0.00, 0.00, 'Caprichar no queijo', 'A'),
  ('0001', '0000005005', '0000001005', '002', '301', 1.00, 9.50, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005006', '0000001006', '001', '201', 1.00, 34.00, 2.50, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005007', '0000001007', '001', '500', 1.00, 0.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005007', '0000001007', '002', '101', 1.00, 52.90, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005007', '0000001007', '003', '300', 1.00, 12.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005008', '0000001008', '001', '100', 1.00, 54.90, NULL, 0.00, 0.00, 'Tocar o interfone; não buzinar', 'A'),
  ('0001', '0000005009', '0000001009', '001', '101', 1.00, 52.90, NULL, 0.00, 0.00, 'Caprichar no queijo', 'A'),
  ('0001', '0000005009', '0000001009', '002', '300', 1.00, 12.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005010', '0000001010', '001', '102', 1.00, 59.90, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005010', '0000001010', '002', '301', 1.00, 9.50, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005010', '0000001010', '003', '400', 1.00, 18.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005011', '0000001011', '001', '103', 1.00, 57.90, NULL, 5.00, 0.00, NULL, 'A'),
  ('0001', '0000005011', '0000001011', '002', '302', 1.00, 4.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005012', '0000001012', '001', '104', 1.00, 44.90, 2.50, 0.00, 0.00, 'Tocar o interfone; não buzinar', 'A'),
  ('0001', '0000005012', '0000001012', '002', '300', 1.00, 12.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005013', '0000001013', '001', '200', 1.00, 38.50, NULL, 0.00, 0.00, 'Caprichar no queijo', 'A'),
  ('0001', '0000005013', '0000001013', '002', '301', 1.00, 9.50, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005014', '0000001014', '001', '201', 1.00, 34.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005015', '0000001015', '001', '500', 1.00, 0.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005015', '0000001015', '002', '101', 1.00, 52.90, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005015', '0000001015', '003', '300', 2.00, 12.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005016', '0000001016', '001', '100', 1.00, 54.90, NULL, 0.00, 0.00, 'Tocar o interfone; não buzinar', 'A'),
  ('0001', '0000005017', '0000001017', '001', '101', 1.00, 52.90, NULL, 0.00, 0.00, 'Caprichar no queijo', 'A'),
  ('0001', '0000005017', '0000001017', '002', '300', 1.00, 12.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005018', '0000001018', '001', '102', 1.00, 59.90, 2.50, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005018', '0000001018', '002', '301', 1.00, 9.50, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005018', '0000001018', '003', '400', 1.00, 18.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005019', '0000001019', '001', '103', 1.00, 57.90, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005019', '0000001019', '002', '302', 1.00, 4.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005020', '0000001020', '001', '104', 1.00, 44.90, NULL, 0.00, 0.00, 'Tocar o interfone; não buzinar', 'A'),
  ('0001', '0000005020', '0000001020', '002', '300', 2.00, 12.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005021', '0000001021', '001', '200', 1.00, 38.50, NULL, 5.00, 0.00, 'Caprichar no queijo', 'A'),
  ('0001', '0000005021', '0000001021', '002', '301', 1.00, 9.50, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005022', '0000001022', '001', '201', 1.00, 34.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005023', '0000001023', '001', '500', 1.00, 0.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005023', '0000001023', '002', '101', 1.00, 52.90, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005023', '0000001023', '003', '300', 1.00, 12.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005024', '0000001024', '001', '100', 1.00, 54.90, 2.50, 0.00, 0.00, 'Tocar o interfone; não buzinar', 'A'),
  ('0001', '0000005025', '0000001025', '001', '101', 1.00, 52.90, NULL, 0.00, 0.00, 'Caprichar no queijo', 'A'),
  ('0001', '0000005025', '0000001025', '002', '300', 2.00, 12.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005026', '0000001026', '001', '102', 1.00, 59.90, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005026', '0000001026', '002', '301', 1.00, 9.50, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005026', '0000001026', '003', '400', 1.00, 18.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005027', '0000001027', '001', '103', 1.00, 57.90, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005027', '0000001027', '002', '302', 1.00, 4.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005028', '0000001028', '001', '104', 1.00, 44.90, NULL, 0.00, 0.00, 'Tocar o interfone; não buzinar', 'A'),
  ('0001', '0000005028', '0000001028', '002', '300', 1.00, 12.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005029', '0000001029', '001', '200', 1.00, 38.50, NULL, 0.00, 0.00, 'Caprichar no queijo', 'A'),
  ('0001', '0000005029', '0000001029', '002', '301', 1.00, 9.50, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005030', '0000001030', '001', '201', 1.00, 34.00, 2.50, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005031', '0000001031', '001', '500', 1.00, 0.00, NULL, 5.00, 0.00, NULL, 'A'),
  ('0001', '0000005031', '0000001031', '002', '101', 1.00, 52.90, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005031', '0000001031', '003', '300', 1.00, 12.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005032', '0000001032', '001', '100', 1.00, 54.90, NULL, 0.00, 0.00, 'Tocar o interfone; não buzinar', 'A'),
  ('0001', '0000005033', '0000001033', '001', '101', 1.00, 52.90, NULL, 0.00, 0.00, 'Caprichar no queijo', 'A'),
  ('0001', '0000005033', '0000001033', '002', '300', 1.00, 12.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005034', '0000001034', '001', '102', 1.00, 59.90, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005034', '0000001034', '002', '301', 1.00, 9.50, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005034', '0000001034', '003', '400', 1.00, 18.00, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005035', '0000001035', '001', '103', 1.00, 57.90, NULL, 0.00, 0.00, NULL, 'A'),
  ('0001', '0000005035', '0000001035', '002', '302', 1.00, 4.00, NULL, 0.00, 0.00, NULL, 'A');

-- Payments received (E) and change given back (S).
INSERT INTO MOVCAIXA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUMOVI, DTABERCAIX, IDTIPOMOVIVE, VRMOVIVEND, CDTIPORECE, CDCLIENTE, CDNSUHOSTTEF) VALUES
  ('0001', '001', '0000000101', '001', '2025-03-14 17:00:00.000', 'E', 64.90, '002', '0001', NULL),
  ('0001', '001', '0000000102', '001', '2025-03-14 17:00:00.000', 'E', 92.40, '003', '0001', NULL),
  ('0001', '001', '0000000103', '001', '2025-03-14 17:00:00.000', 'E', 46.90, '002', '0001', NULL),
  ('0001', '001', '0000000103', '002', '2025-03-14 17:00:00.000', 'E', 50.00, '001', '0001', NULL),
  ('0001', '001', '0000000103', '003', '2025-03-14 17:00:00.000', 'S', 30.00, '001', '0001', NULL),
  ('0001', '001', '0000000104', '001', '2025-03-14 17:00:00.000', 'E', 61.90, '005', '0001', NULL),
  ('0001', '001', '0000000105', '001', '2025-03-14 17:00:00.000', 'E', 55.00, '002', '0001', NULL),
  ('0001', '001', '0000000106', '001', '2025-03-14 17:00:00.000', 'E', 41.00, '003', '0001', NULL),
  ('0001', '001', '0000000107', '001', '2025-03-14 17:00:00.000', 'E', 49.90, '002', '0001', NULL),
  ('0001', '001', '0000000107', '002', '2025-03-14 17:00:00.000', 'E', 50.00, '001', '0001', NULL),
  ('0001', '001', '0000000107', '003', '2025-03-14 17:00:00.000', 'S', 30.00, '001', '0001', NULL),
  ('0001', '001', '0000000108', '001', '2025-03-14 17:00:00.000', 'E', 100.00, '001', '0001', NULL),
  ('0001', '001', '0000000108', '002', '2025-03-14 17:00:00.000', 'S', 40.10, '001', '0001', NULL),
  ('0001', '001', '0000000109', '001', '2025-03-14 17:00:00.000', 'E', 66.90, '005', '0001', NULL),
  ('0001', '001', '0000000110', '001', '2025-03-14 17:00:00.000', 'E', 92.40, '003', '0001', NULL),
  ('0001', '001', '0000000111', '001', '2025-03-14 17:00:00.000', 'E', 43.90, '002', '0001', NULL),
  ('0001', '001', '0000000111', '002', '2025-03-14 17:00:00.000', 'E', 50.00, '001', '0001', NULL),
  ('0001', '001', '0000000111', '003', '2025-03-14 17:00:00.000', 'S', 30.00, '001', '0001', NULL),
  ('0001', '001', '0000000112', '001', '2025-03-14 17:00:00.000', 'E', 100.00, '001', '0001', NULL),
  ('0001', '001', '0000000112', '002', '2025-03-14 17:00:00.000', 'S', 36.10, '001', '0001', NULL),
  ('0001', '001', '0000000113', '001', '2025-03-14 17:00:00.000', 'E', 55.00, '002', '0001', NULL),
  ('0001', '001', '0000000114', '001', '2025-03-14 17:00:00.000', 'E', 39.00, '005', '0001', NULL),
  ('0001', '001', '0000000115', '001', '2025-03-14 17:00:00.000', 'E', 61.90, '002', '0001', NULL),
  ('0001', '001', '0000000115', '002', '2025-03-14 17:00:00.000', 'E', 50.00, '001', '0001', NULL),
  ('0001', '001', '0000000115', '003', '2025-03-14 17:00:00.000', 'S', 30.00, '001', '0001', NULL),
  ('0001', '001', '0000000116', '001', '2025-03-14 17:00:00.000', 'E', 100.00, '001', '0001', NULL),
  ('0001', '001', '0000000116', '002', '2025-03-14 17:00:00.000', 'S', 40.10, '001', '0001', NULL),
  ('0001', '001', '0000000117', '001', '2025-03-14 17:00:00.000', 'E', 71.90, '002', '0001', NULL),
  ('0001', '001', '0000000118', '001', '2025-03-14 17:00:00.000', 'E', 91.40, '003', '0001', NULL),
  ('0001', '001', '0000000119', '001', '2025-03-14 17:00:00.000', 'E', 66.90, '005', '0001', NULL),
  ('0001', '001', '0000000120', '001', '2025-03-14 17:00:00.000', 'E', 100.00, '001', '0001', NULL),
  ('0001', '001', '0000000120', '002', '2025-03-14 17:00:00.000', 'S', 26.10, '001', '0001', NULL),
  ('0001', '001', '0000000121', '001', '2025-03-14 17:00:00.000', 'E', 48.00, '002', '0001', NULL),
  ('0001', '001', '0000000122', '001', '2025-03-14 17:00:00.000', 'E', 39.00, '005', '0001', NULL),
  ('0001', '001', '0000000123', '001', '2025-03-14 17:00:00.000', 'E', 51.90, '002', '0001', NULL),
  ('0001', '001', '0000000123', '002', '2025-03-14 17:00:00.000', 'E', 50.00, '001', '0001', NULL),
  ('0001', '001', '0000000123', '003', '2025-03-14 17:00:00.000', 'S', 30.00, '001', '0001', NULL),
  ('0001', '001', '0000000124', '001', '2025-03-14 17:00:00.000', 'E', 100.00, '001', '0001', NULL),
  ('0001', '001', '0000000124', '002', '2025-03-14 17:00:00.000', 'S', 38.10, '001', '0001', NULL),
  ('0001', '001', '0000000125', '001', '2025-03-14 17:00:00.000', 'E', 81.90, '002', '0001', NULL),
  ('0001', '001', '0000000126', '001', '2025-03-14 17:00:00.000', 'E', 92.40, '003', '0001', NULL),
  ('0001', '001', '0000000127', '001', '2025-03-14 17:00:00.000', 'E', 63.90, '005', '0001', NULL),
  ('0001', '001', '0000000128', '001', '2025-03-14 17:00:00.000', 'E', 100.00, '001', '0001', NULL),
  ('0001', '001', '0000000128', '002', '2025-03-14 17:00:00.000', 'S', 38.10, '001', '0001', NULL),
  ('0001', '001', '0000000129', '001', '2025-03-14 17:00:00.000', 'E', 55.00, '002', '0001', NULL),
  ('0001', '001', '0000000130', '001', '2025-03-14 17:00:00.000', 'E', 41.00, '003', '0001', NULL),
  ('0001', '001', '0000000131', '001', '2025-03-14 17:00:00.000', 'E', 44.90, '002', '0001', NULL),
  ('0001', '001', '0000000131', '002', '2025-03-14 17:00:00.000', 'E', 50.00, '001', '0001', NULL),
  ('0001', '001', '0000000131', '003', '2025-03-14 17:00:00.000', 'S', 30.00, '001', '0001', NULL),
  ('0001', '001', '0000000132', '001', '2025-03-14 17:00:00.000', 'E', 100.00, '001', '0001', NULL),
  ('0001', '001', '0000000132', '002', '2025-03-14 17:00:00.000', 'S', 40.10, '001', '0001', NULL),
  ('0001', '001', '0000000133', '001', '2025-03-14 17:00:00.000', 'E', 69.90, '002', '0001', NULL),
  ('0001', '002', '0000000134', '001', '2025-03-14 17:00:00.000', 'E', 94.40, '003', '0001', NULL),
  ('0001', '002', '0000000135', '001', '2025-03-14 17:00:00.000', 'E', 68.90, '005', '0001', NULL);

INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, CDCLIENTE, CDCONSUMIDOR, CDTIPORECE, IDTIPOMOVIVEDLV, VRMOVIVENDDLV) VALUES
  ('0001', '0000005001', '001', '0001', '00000001', '002', 'E', 64.90),
  ('0001', '0000005002', '001', '0001', '00000002', '003', 'E', 92.40),
  ('0001', '0000005003', '001', '0001', '00000003', '002', 'E', 46.90),
  ('0001', '0000005003', '002', '0001', '00000003', '001', 'E', 50.00),
  ('0001', '0000005003', '003', '0001', '00000003', '001', 'S', 30.00),
  ('0001', '0000005004', '001', '0001', '00000004', '005', 'E', 61.90),
  ('0001', '0000005005', '001', '0001', '00000005', '002', 'E', 55.00),
  ('0001', '0000005006', '001', '0001', '00000006', '003', 'E', 41.00),
  ('0001', '0000005007', '001', '0001', '00000007', '002', 'E', 49.90),
  ('0001', '0000005007', '002', '0001', '00000007', '001', 'E', 50.00),
  ('0001', '0000005007', '003', '0001', '00000007', '001', 'S', 30.00),
  ('0001', '0000005008', '001', '0001', '00000008', '001', 'E', 100.00),
  ('0001', '0000005008', '002', '0001', '00000008', '001', 'S', 40.10),
  ('0001', '0000005009', '001', '0001', '00000009', '005', 'E', 66.90),
  ('0001', '0000005010', '001', '0001', '00000010', '003', 'E', 92.40),
  ('0001', '0000005011', '001', '0001', '00000011', '002', 'E', 43.90),
  ('0001', '0000005011', '002', '0001', '00000011', '001', 'E', 50.00),
  ('0001', '0000005011', '003', '0001', '00000011', '001', 'S', 30.00),
  ('0001', '0000005012', '001', '0001', '00000012', '001', 'E', 100.00),
  ('0001', '0000005012', '002', '0001', '00000012', '001', 'S', 36.10),
  ('0001', '0000005013', '001', '0001', '00000013', '002', 'E', 55.00),
  ('0001', '0000005014', '001', '0001', '00000014', '005', 'E', 39.00),
  ('0001', '0000005015', '001', '0001', '00000015', '002', 'E', 61.90),
  ('0001', '0000005015', '002', '0001', '00000015', '001', 'E', 50.00),
  ('0001', '0000005015', '003', '0001', '00000015', '001', 'S', 30.00),
  ('0001', '0000005016', '001', '0001', '00000016', '001', 'E', 100.00),
  ('0001', '0000005016', '002', '0001', '00000016', '001', 'S', 40.10),
  ('0001', '0000005017', '001', '0001', '00000017', '002', 'E', 71.90),
  ('0001', '0000005018', '001', '0001', '00000018', '003', 'E', 91.40),
  ('0001', '0000005019', '001', '0001', '00000019', '005', 'E', 66.90),
  ('0001', '0000005020', '001', '0001', '00000020', '001', 'E', 100.00),
  ('0001', '0000005020', '002', '0001', '00000020', '001', 'S', 26.10),
  ('0001', '0000005021', '001', '0001', '00000021', '002', 'E', 48.00),
  ('0001', '0000005022', '001', '0001', '00000022', '005', 'E', 39.00),
  ('0001', '0000005023', '001', '0001', '00000023', '002', 'E', 51.90),
  ('0001', '0000005023', '002', '0001', '00000023', '001', 'E', 50.00),
  ('0001', '0000005023', '003', '0001', '00000023', '001', 'S', 30.00),
  ('0001', '0000005024', '001', '0001', '00000024', '001', 'E', 100.00),
  ('0001', '0000005024', '002', '0001', '00000024', '001', 'S', 38.10),
  ('0001', '0000005025', '001', '0001', '00000025', '002', 'E', 81.90),
  ('0001', '0000005026', '001', '0001', '00000026', '003', 'E', 92.40),
  ('0001', '0000005027', '001', '0001', '00000027', '005', 'E', 63.90),
  ('0001', '0000005028', '001', '0001', '00000028', '001', 'E', 100.00),
  ('0001', '0000005028', '002', '0001', '00000028', '001', 'S', 38.10),
  ('0001', '0000005029', '001', '0001', '00000029', '002', 'E', 55.00),
  ('0001', '0000005030', '001', '0001', '00000030', '003', 'E', 41.00),
  ('0001', '0000005031', '001', '0001', '00000031', '002', 'E', 44.90),
  ('0001', '0000005031', '002', '0001', '00000031', '001', 'E', 50.00),
  ('0001', '0000005031', '003', '0001', '00000031', '001', 'S', 30.00),
  ('0001', '0000005032', '001', '0001', '00000032', '001', 'E', 100.00),
  ('0001', '0000005032', '002', '0001', '00000032', '001', 'S', 40.10),
  ('0001', '0000005033', '001', '0001', '00000033', '002', 'E', 69.90),
  ('0001', '0000005034', '001', '0001', '00000034', '003', 'E', 94.40),
  ('0001', '0000005034', '002', '0001', '00000034', '001', 'T', 7.00),
  ('0001', '0000005035', '001', '0001', '00000035', '005', 'E', 68.90);

-- Store 03 hands its orders to Loggi only, so the screen shows the Loggi
-- button there; like store 02 it talks to the stand-ins on this machine
-- (CourierStandIn). Ticket 1036 is paid in cash with change to give back.
INSERT INTO LOJA (CDFILIAL, CDLOJA, NMLOJA, IDUTILLOGGI, CDURLWSLOGGI, DSEMAILLOGGI, CDAPIKEYLOGGI, IDUTILINTROT, CDURLROT, IDORDCONTENTR) VALUES
  ('0001', '03', 'Cantina Bella Vista - Guarulhos Centro', 'S', 'http://127.0.0.1:8089/loggi/', 'entregas.centro@bellavista.com.br', 'demo-chave-loggi-0003', 'N', NULL, 'N');

INSERT INTO CAIXA (CDFILIAL, CDCAIXA, CDLOJA, NMCAIXA, IDFINPEDAUTDLV, IDSINCCAIXADLV) VALUES
  ('0001', '003', '03', 'Caixa Delivery Gru Centro', 'N', 'S');

INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, CDVENDEDOR, CDCLIENTE, CDCONSUMIDOR, DTHRABERMESA) VALUES
  ('0001', '0000005036', '03', NULL, '0001', '00000034', '2025-03-14 20:58:41.556');

INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA, CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, DSBAIRRO, NRENDECONSCOMAN, DSCONSUMIDOR, NRCONTATOCON, NRLATPEDIDO, NRLONGPEDIDO, IDORGCMDVENDA, IDSITUPEDROT, DTINCLUSAO, DTHRAGENDADA, DTSAIDACMD, DTCHEGACMD) VALUES
  ('0001', '0000005036', '0000001036', '03', 'DLV_1036', 'P', '1058', 'SP', '3518800', '0005', 'Centro', '1298', NULL, '(11) 98454-7218', '-23.439000', '-46.554000', 'DLV_TEL', NULL, '2025-03-14 20:58:41.556', NULL, NULL, NULL);

INSERT INTO VENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, CDLOJA, NRVENDAREST, NRCOMANDAVND, DSCOMANDAVND, NRCOMANDAEXT, IDORIGEMVENDA, IDSITUVENDA, IDIMPVENDA, IDRETBALLOJA, CDCLIENTE, CDCONSUMIDOR, CDOPERADOR, CDVENDEDOR, NRENTREGAPEDVND, DTABERTUR, DTVENDA, DTSAIDAVENDA, DTCHEGAVENDA, DTHRAGENDADA, CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, DSBAIRRO, NMBAIRRO, DSENDECONSVENDA, DSCOMPLENDCOVEN, DSREFENDCONSVEN, NRCEPCONSVENDA, DSAREAATENDVEN, DSOBSCOMANDA, IDTPEMISVEND, NRCUPOMFIS, NRNOTAFISCALCE, VRTXSEVENDA, VRDESCVENDA) VALUES
  ('0001', '003', '0000000136', '03', '0000005036', '0000001036', 'DLV_1036', NULL, 'DLV_TEL', 'O', 'S', 'N', '0001', '00000034', '000000000001', NULL, NULL, '2025-03-14 17:00:00.000', '2025-03-14 21:01:41.556', NULL, NULL, NULL, '1058', 'SP', '3518800', '0005', 'Centro', 'Centro', 'Avenida Salgado Filho, 1298', NULL, NULL, '07011238', 'Entrega própria', 'Troco para R$ 100,00', 'E', '020036', NULL, 7.00, 0.00);

INSERT INTO ITEMVENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUITVEND, NRSEQPRODCOMIT, CDPRODUTO, CDPRODPROMOCAO, DSPRODUTOGEN, QTPRODVEND, VRUNITVEND, VRDESITVEND, DSOBSPEDDIGITA) VALUES
  ('0001', '003', '0000000136', '001', '001', '100', NULL, NULL, 1.00, 54.90, 0.00, NULL);

INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, CDPRODUTO, QTPRODCOMVEN, VRPRECCOMVEN, VRPRECCLCOMVEN, VRDESCCOMVEN, VRACRCOMVEN, TXPRODCOMVEN, IDSTPRCOMVEN) VALUES
  ('0001', '0000005036', '0000001036', '001', '100', 1.00, 54.90, NULL, 0.00, 0.00, NULL, 'A');

INSERT INTO MOVCAIXA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUMOVI, DTABERCAIX, IDTIPOMOVIVE, VRMOVIVEND, CDTIPORECE, CDCLIENTE, CDNSUHOSTTEF) VALUES
  ('0001', '003', '0000000136', '001', '2025-03-14 17:00:00.000', 'E', 100.00, '001', '0001', NULL),
  ('0001', '003', '0000000136', '002', '2025-03-14 17:00:00.000', 'S', 38.10, '001', '0001', NULL);

INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, CDCLIENTE, CDCONSUMIDOR, CDTIPORECE, IDTIPOMOVIVEDLV, VRMOVIVENDDLV) VALUES
  ('0001', '0000005036', '001', '0001', '00000034', '001', 'E', 100.00),
  ('0001', '0000005036', '002', '0001', '00000034', '001', 'S', 38.10);

-- A finished day, the evening before: every courier of store 01 came back
-- and every sale was closed, so nothing of it is on the board; the couriers'
-- day-end report shows it (ZelHost --relatorio-entregadores --data 2025-03-13).
-- Carlos Eduardo: three trips (32, 38 and 51 minutes, the last one late);
-- Marcos Vinícius: two (28 and 44); Rafael Santos: two (42 and 52, two late
-- orders). Cash with change on 902, 903, 906 and 907.
INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, CDVENDEDOR, CDCLIENTE, CDCONSUMIDOR, DTHRABERMESA) VALUES
  ('0001', '0000005101', '01', '0001', '0001', '00000001', '2025-03-13 18:00:00.000'),
  ('0001', '0000005102', '01', '0001', '0001', '00000002', '2025-03-13 18:00:00.000'),
  ('0001', '0000005103', '01', '0001', '0001', '00000003', '2025-03-13 18:50:00.000'),
  ('0001', '0000005104', '01', '0001', '0001', '00000004', '2025-03-13 20:10:00.000'),
  ('0001', '0000005105', '01', '0002', '0001', '00000005', '2025-03-13 18:15:00.000'),
  ('0001', '0000005106', '01', '0002', '0001', '00000006', '2025-03-13 18:15:00.000'),
  ('0001', '0000005107', '01', '0002', '0001', '00000007', '2025-03-13 19:20:00.000'),
  ('0001', '0000005108', '01', '0003', '0001', '00000008', '2025-03-13 18:35:00.000'),
  ('0001', '0000005109', '01', '0003', '0001', '00000009', '2025-03-13 19:45:00.000'),
  ('0001', '0000005110', '01', '0003', '0001', '00000010', '2025-03-13 19:45:00.000');

INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA, CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, DSBAIRRO, IDORGCMDVENDA, IDSITUPEDROT, DTINCLUSAO, DTSAIDACMD, DTCHEGACMD) VALUES
  ('0001', '0000005101', '0000000901', '01', 'DLV_901', 'X', '1058', 'SP', '3550308', '0001', 'Vila Mariana', 'DLV_TEL', 'F', '2025-03-13 18:00:00.000', '2025-03-13 19:04:00.000', '2025-03-13 19:02:00.000'),
  ('0001', '0000005102', '0000000902', '01', 'DLV_902', 'X', '1058', 'SP', '3550308', '0002', 'Moema', 'DLV_TEL', 'F', '2025-03-13 18:00:00.000', '2025-03-13 19:04:00.000', '2025-03-13 19:02:00.000'),
  ('0001', '0000005103', '0000000903', '01', 'DLV_903', 'X', '1058', 'SP', '3550308', '0003', 'Pinheiros', 'DLV_TEL', 'F', '2025-03-13 18:50:00.000', '2025-03-13 20:00:00.000', '2025-03-13 19:58:00.000'),
  ('0001', '0000005104', '0000000904', '01', 'DLV_904', 'X', '1058', 'SP', '3550308', '0004', 'Perdizes', 'DLV_TEL', 'F', '2025-03-13 20:10:00.000', '2025-03-13 21:33:00.000', '2025-03-13 21:31:00.000'),
  ('0001', '0000005105', '0000000905', '01', 'DLV_905', 'X', '1058', 'SP', '3518800', '0005', 'Centro', 'DLV_TEL', 'F', '2025-03-13 18:15:00.000', '2025-03-13 19:15:00.000', '2025-03-13 19:13:00.000'),
  ('0001', '0000005106', '0000000906', '01', 'DLV_906', 'X', '1058', 'SP', '3518800', '0006', 'Vila Augusta', 'DLV_TEL', 'F', '2025-03-13 18:15:00.000', '2025-03-13 19:15:00.000', '2025-03-13 19:13:00.000'),
  ('0001', '0000005107', '0000000907', '01', 'DLV_907', 'X', '1058', 'SP', '3550308', '0001', 'Vila Mariana', 'DLV_TEL', 'F', '2025-03-13 19:20:00.000', '2025-03-13 20:36:00.000', '2025-03-13 20:34:00.000'),
  ('0001', '0000005108', '0000000908', '01', 'DLV_908', 'X', '1058', 'SP', '3550308', '0002', 'Moema', 'DLV_TEL', 'F', '2025-03-13 18:35:00.000', '2025-03-13 19:49:00.000', '2025-03-13 19:47:00.000'),
  ('0001', '0000005109', '0000000909', '01', 'DLV_909', 'X', '1058', 'SP', '3550308', '0003', 'Pinheiros', 'DLV_TEL', 'F', '2025-03-13 19:45:00.000', '2025-03-13 21:09:00.000', '2025-03-13 21:07:00.000'),
  ('0001', '0000005110', '0000000910', '01', 'DLV_910', 'X', '1058', 'SP', '3550308', '0004', 'Perdizes', 'DLV_TEL', 'F', '2025-03-13 19:45:00.000', '2025-03-13 21:09:00.000', '2025-03-13 21:07:00.000');

INSERT INTO VENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, CDLOJA, NRVENDAREST, NRCOMANDAVND, DSCOMANDAVND, IDORIGEMVENDA, IDSITUVENDA, IDIMPVENDA, IDRETBALLOJA, CDCLIENTE, CDCONSUMIDOR, CDOPERADOR, CDVENDEDOR, NRENTREGAPEDVND, DTABERTUR, DTVENDA, DTSAIDAVENDA, DTCHEGAVENDA, CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, DSBAIRRO, NMBAIRRO, NRCEPCONSVENDA, IDTPEMISVEND, NRCUPOMFIS, VRTXSEVENDA, VRDESCVENDA) VALUES
  ('0001', '001', '0000000901', '01', '0000005101', '0000000901', 'DLV_901', 'DLV_TEL', 'O', 'A', 'N', '0001', '00000001', '000000000001', '0001', '0001800001', '2025-03-13 17:00:00.000', '2025-03-13 18:03:00.000', '2025-03-13 18:30:00.000', '2025-03-13 19:02:00.000', '1058', 'SP', '3550308', '0001', 'Vila Mariana', 'Vila Mariana', '04010007', 'E', '019001', 5.00, 0.00),
  ('0001', '001', '0000000902', '01', '0000005102', '0000000902', 'DLV_902', 'DLV_TEL', 'O', 'A', 'N', '0001', '00000002', '000000000001', '0001', '0001800001', '2025-03-13 17:00:00.000', '2025-03-13 18:03:00.000', '2025-03-13 18:30:00.000', '2025-03-13 19:02:00.000', '1058', 'SP', '3550308', '0002', 'Moema', 'Moema', '04077014', 'E', '019002', 5.00, 0.00),
  ('0001', '001', '0000000903', '01', '0000005103', '0000000903', 'DLV_903', 'DLV_TEL', 'O', 'A', 'N', '0001', '00000003', '000000000001', '0001', '0001800002', '2025-03-13 17:00:00.000', '2025-03-13 18:53:00.000', '2025-03-13 19:20:00.000', '2025-03-13 19:58:00.000', '1058', 'SP', '3550308', '0003', 'Pinheiros', 'Pinheiros', '05422021', 'E', '019003', 5.00, 0.00),
  ('0001', '001', '0000000904', '01', '0000005104', '0000000904', 'DLV_904', 'DLV_TEL', 'O', 'A', 'N', '0001', '00000004', '000000000001', '0001', '0001800003', '2025-03-13 17:00:00.000', '2025-03-13 20:13:00.000', '2025-03-13 20:40:00.000', '2025-03-13 21:31:00.000', '1058', 'SP', '3550308', '0004', 'Perdizes', 'Perdizes', '05013028', 'E', '019004', 5.00, 0.00),
  ('0001', '001', '0000000905', '01', '0000005105', '0000000905', 'DLV_905', 'DLV_TEL', 'O', 'A', 'N', '0001', '00000005', '000000000001', '0002', '0001800004', '2025-03-13 17:00:00.000', '2025-03-13 18:18:00.000', '2025-03-13 18:45:00.000', '2025-03-13 19:13:00.000', '1058', 'SP', '3518800', '0005', 'Centro', 'Centro', '07011035', 'E', '019005', 5.00, 0.00),
  ('0001', '001', '0000000906', '01', '0000005106', '0000000906', 'DLV_906', 'DLV_TEL', 'O', 'A', 'N', '0001', '00000006', '000000000001', '0002', '0001800004', '2025-03-13 17:00:00.000', '2025-03-13 18:18:00.000', '2025-03-13 18:45:00.000', '2025-03-13 19:13:00.000', '1058', 'SP', '3518800', '0006', 'Vila Augusta', 'Vila Augusta', '07023042', 'E', '019006', 5.00, 0.00),
  ('0001', '001', '0000000907', '01', '0000005107', '0000000907', 'DLV_907', 'DLV_TEL', 'O', 'A', 'N', '0001', '00000007', '000000000001', '0002', '0001800005', '2025-03-13 17:00:00.000', '2025-03-13 19:23:00.000', '2025-03-13 19:50:00.000', '2025-03-13 20:34:00.000', '1058', 'SP', '3550308', '0001', 'Vila Mariana', 'Vila Mariana', '04010007', 'E', '019007', 5.00, 0.00),
  ('0001', '001', '0000000908', '01', '0000005108', '0000000908', 'DLV_908', 'DLV_TEL', 'O', 'A', 'N', '0001', '00000008', '000000000001', '0003', '0001800006', '2025-03-13 17:00:00.000', '2025-03-13 18:38:00.000', '2025-03-13 19:05:00.000', '2025-03-13 19:47:00.000', '1058', 'SP', '3550308', '0002', 'Moema', 'Moema', '04077014', 'E', '019008', 5.00, 0.00),
  ('0001', '001', '0000000909', '01', '0000005109', '0000000909', 'DLV_909', 'DLV_TEL', 'O', 'A', 'N', '0001', '00000009', '000000000001', '0003', '0001800007', '2025-03-13 17:00:00.000', '2025-03-13 19:48:00.000', '2025-03-13 20:15:00.000', '2025-03-13 21:07:00.000', '1058', 'SP', '3550308', '0003', 'Pinheiros', 'Pinheiros', '05422021', 'E', '019009', 5.00, 0.00),
  ('0001', '001', '0000000910', '01', '0000005110', '0000000910', 'DLV_910', 'DLV_TEL', 'O', 'A', 'N', '0001', '00000010', '000000000001', '0003', '0001800007', '2025-03-13 17:00:00.000', '2025-03-13 19:48:00.000', '2025-03-13 20:15:00.000', '2025-03-13 21:07:00.000', '1058', 'SP', '3550308', '0004', 'Perdizes', 'Perdizes', '05013028', 'E', '019010', 5.00, 0.00);

INSERT INTO ITEMVENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUITVEND, NRSEQPRODCOMIT, CDPRODUTO, CDPRODPROMOCAO, DSPRODUTOGEN, QTPRODVEND, VRUNITVEND, VRDESITVEND, DSOBSPEDDIGITA) VALUES
  ('0001', '001', '0000000901', '001', '001', '101', NULL, NULL, 1.00, 53.90, 0.00, NULL),
  ('0001', '001', '0000000902', '001', '001', '102', NULL, NULL, 1.00, 59.90, 0.00, NULL),
  ('0001', '001', '0000000903', '001', '001', '103', NULL, NULL, 1.00, 41.90, 0.00, NULL),
  ('0001', '001', '0000000904', '001', '001', '104', NULL, NULL, 1.00, 56.90, 0.00, NULL),
  ('0001', '001', '0000000905', '001', '001', '100', NULL, NULL, 1.00, 50.00, 0.00, NULL),
  ('0001', '001', '0000000906', '001', '001', '101', NULL, NULL, 1.00, 36.00, 0.00, NULL),
  ('0001', '001', '0000000907', '001', '001', '102', NULL, NULL, 1.00, 44.90, 0.00, NULL),
  ('0001', '001', '0000000908', '001', '001', '103', NULL, NULL, 1.00, 54.90, 0.00, NULL),
  ('0001', '001', '0000000909', '001', '001', '104', NULL, NULL, 1.00, 38.90, 0.00, NULL),
  ('0001', '001', '0000000910', '001', '001', '100', NULL, NULL, 1.00, 87.40, 0.00, NULL);

INSERT INTO MOVCAIXA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUMOVI, DTABERCAIX, IDTIPOMOVIVE, VRMOVIVEND, CDTIPORECE, CDCLIENTE, CDNSUHOSTTEF) VALUES
  ('0001', '001', '0000000901', '001', '2025-03-13 17:00:00.000', 'E', 58.90, '002', '0001', NULL),
  ('0001', '001', '0000000902', '001', '2025-03-13 17:00:00.000', 'E', 100.00, '001', '0001', NULL),
  ('0001', '001', '0000000902', '002', '2025-03-13 17:00:00.000', 'S', 35.10, '001', '0001', NULL),
  ('0001', '001', '0000000903', '001', '2025-03-13 17:00:00.000', 'E', 50.00, '001', '0001', NULL),
  ('0001', '001', '0000000903', '002', '2025-03-13 17:00:00.000', 'S', 3.10, '001', '0001', NULL),
  ('0001', '001', '0000000904', '001', '2025-03-13 17:00:00.000', 'E', 61.90, '005', '0001', NULL),
  ('0001', '001', '0000000905', '001', '2025-03-13 17:00:00.000', 'E', 55.00, '003', '0001', NULL),
  ('0001', '001', '0000000906', '001', '2025-03-13 17:00:00.000', 'E', 50.00, '001', '0001', NULL),
  ('0001', '001', '0000000906', '002', '2025-03-13 17:00:00.000', 'S', 9.00, '001', '0001', NULL),
  ('0001', '001', '0000000907', '001', '2025-03-13 17:00:00.000', 'E', 100.00, '001', '0001', NULL),
  ('0001', '001', '0000000907', '002', '2025-03-13 17:00:00.000', 'S', 50.10, '001', '0001', NULL),
  ('0001', '001', '0000000908', '001', '2025-03-13 17:00:00.000', 'E', 59.90, '002', '0001', NULL),
  ('0001', '001', '0000000909', '001', '2025-03-13 17:00:00.000', 'E', 43.90, '001', '0001', NULL),
  ('0001', '001', '0000000910', '001', '2025-03-13 17:00:00.000', 'E', 92.40, '004', '0001', NULL);

-- What the couriers were sent out with, as the delivery desk took it.
INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, CDCLIENTE, CDCONSUMIDOR, CDTIPORECE, IDTIPOMOVIVEDLV, VRMOVIVENDDLV) VALUES
  ('0001', '0000005101', '001', '0001', '00000001', '002', 'E', 58.90),
  ('0001', '0000005102', '001', '0001', '00000002', '001', 'E', 100.00),
  ('0001', '0000005102', '002', '0001', '00000002', '001', 'S', 35.10),
  ('0001', '0000005103', '001', '0001', '00000003', '001', 'E', 50.00),
  ('0001', '0000005103', '002', '0001', '00000003', '001', 'S', 3.10),
  ('0001', '0000005104', '001', '0001', '00000004', '005', 'E', 61.90),
  ('0001', '0000005105', '001', '0001', '00000005', '003', 'E', 55.00),
  ('0001', '0000005106', '001', '0001', '00000006', '001', 'E', 50.00),
  ('0001', '0000005106', '002', '0001', '00000006', '001', 'S', 9.00),
  ('0001', '0000005107', '001', '0001', '00000007', '001', 'E', 100.00),
  ('0001', '0000005107', '002', '0001', '00000007', '001', 'S', 50.10),
  ('0001', '0000005108', '001', '0001', '00000008', '002', 'E', 59.90),
  ('0001', '0000005109', '001', '0001', '00000009', '001', 'E', 43.90),
  ('0001', '0000005110', '001', '0001', '00000010', '004', 'E', 92.40);
