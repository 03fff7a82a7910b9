#include "pinout_table.h"

#include "token_pattern.h"

namespace footprints {
namespace {

// The research's rows as they stand, each value pattern the row's own
// written in this table's language, each source as the research gives it.
const std::vector<PinoutRow> kRows = {
    {"2N3904", "2N3904[BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=E 2=B 3=C", PinoutStatus::agreed, "Transistor_BJT:2N3904", "source unverified; secondary: JEDEC-registered order E-B-C, flat face toward viewer, leads down (Wikipedia 2N3904, citing Motorola/onsemi)"},
    {"2N3906", "2N3906[BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=E 2=B 3=C", PinoutStatus::agreed, "Transistor_BJT:2N3906", "source unverified; secondary: Wikipedia 2N3906 (flat side, leads down: E, B, C)"},
    {"2N4401", "2N4401[BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=E 2=B 3=C", PinoutStatus::agreed, "", "verified: onsemi 2N4401/D Rev.1 (2004): \"COLLECTOR 3, BASE 2, EMITTER 1; TO-92 CASE 29 STYLE 1\"; also \"2N4401 & 2N4403\" sheet V1.0 31/05/05 (maker not named in copy): \"1 = Emitter 2 = Base 3 = Collector\""},
    {"2N4403", "2N4403[BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=E 2=B 3=C", PinoutStatus::agreed, "", "verified (maker not named in the retrieved copy): \"2N4401 & 2N4403 General Purpose Switching Transistors\" V1.0 31/05/05: \"Pin Configuration 1 = Emitter 2 = Base 3 = Collector\"; onsemi 2N4403/D not retrieved"},
    {"PN2222A", "PN2222[A][BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=E 2=B 3=C", PinoutStatus::agreed, "Transistor_BJT:PN2222A", "source unverified (Fairchild/onsemi PN2222A; KiCad links onsemi PN2222-D)"},
    {"P2N2222A", "P2N2222A[BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=C 2=B 3=E", PinoutStatus::agreed, "", "source unverified (onsemi P2N2222A, Motorola heritage; pin order C-B-E as published by onsemi, from memory, text not retrieved)"},
    {"2N2222", "2N2222[A][BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "-", PinoutStatus::disputed, "", "makers disagree: onsemi P2N2222A (sold as \"2N2222A\" TO-92) = 1=C 2=B 3=E; Fairchild/onsemi PN2222A = 1=E 2=B 3=C; the registered 2N2222/2N2222A is a TO-18 can (E-B-C, case = C); TO-92 parts marked 2N2222A by other makers use either order"},
    {"BC546-BC548", "BC54(6|7|8)[A|B|C][BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=C 2=B 3=E", PinoutStatus::agreed, "Transistor_BJT:BC546 Transistor_BJT:BC547 Transistor_BJT:BC548", "verified: onsemi BC546/D Rev.8 (Aug 2021): \"COLLECTOR 1, BASE 2, EMITTER 3; TO-92 CASE 29 STYLE 17\""},
    {"BC549-BC550", "BC5(49|50)[A|B|C][BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=C 2=B 3=E", PinoutStatus::agreed, "Transistor_BJT:BC549 Transistor_BJT:BC550", "source unverified (onsemi BC549/BC550; same CBE order as BC546/D)"},
    {"BC556-BC560", "BC5(5(6|7|8|9)|60)[A|B|C][BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=C 2=B 3=E", PinoutStatus::agreed, "Transistor_BJT:BC556 Transistor_BJT:BC557 Transistor_BJT:BC558 Transistor_BJT:BC559 Transistor_BJT:BC560", "source unverified (onsemi/Fairchild BC556-BC560)"},
    {"BC337", "BC337[[-](16|25|40)][BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=C 2=B 3=E", PinoutStatus::agreed, "Transistor_BJT:BC337", "verified: Fairchild BC337/BC338 Rev.1.5 (Sept 2015): \"1. Collector 2. Base 3. Emitter\" (orders BC33716BU, BC33716TA, BC33716TFR, BC33725TAR, BC33725TF)"},
    {"BC327", "BC327[[-](16|25|40)][BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=C 2=B 3=E", PinoutStatus::agreed, "Transistor_BJT:BC327", "source unverified (onsemi BC327)"},
    {"MPSA42", "MPSA42[BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=E 2=B 3=C", PinoutStatus::agreed, "Transistor_BJT:MPSA42", "verified: Siemens MPSA42/MPSA43 (5.91): \"Pin Configuration 1 2 3 = E B C\"; MCC MPSA42-43: \"Bottom View C B E\" (= E B C seen from the flat face); SeCoS MPSA42 Rev.C 2014: \"Emitter Base Collector\""},
    {"MPSA92", "MPSA92[BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=E 2=B 3=C", PinoutStatus::agreed, "Transistor_BJT:MPSA92", "source unverified (onsemi MPSA92; Siemens MPSA42 sheet names MPSA92 as its complement)"},
    {"BC846-BC850", "BC8(4(6|7|8|9)|50)[A|B|C][LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=B 2=E 3=C", PinoutStatus::agreed, "Transistor_BJT:BC846 Transistor_BJT:BC847 Transistor_BJT:BC848 Transistor_BJT:BC849 Transistor_BJT:BC850", "verified: onsemi BC846ALT1G series Rev.14 (2015): \"COLLECTOR 3, BASE 1, EMITTER 2; SOT-23 CASE 318 STYLE 6\"; NXP BC847_SER Rev.8 (2012): \"SOT23: 1 base 2 emitter 3 collector\""},
    {"BC856-BC860", "BC8(5(6|7|8|9)|60)[A|B|C][LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=B 2=E 3=C", PinoutStatus::agreed, "Transistor_BJT:BC856 Transistor_BJT:BC857 Transistor_BJT:BC858 Transistor_BJT:BC859 Transistor_BJT:BC860", "source unverified (onsemi BC856ALT1G series / Nexperia BC857 series)"},
    {"MMBT3904", "MMBT3904[LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=B 2=E 3=C", PinoutStatus::agreed, "Transistor_BJT:MMBT3904", "source unverified for SOT-23 (onsemi MMBT3904LT1G); secondary: NXP MMBT3904 SPICE model header \"Package Pin 1: Base, Pin 2: Emitter, Pin 3: Collector\"; onsemi MMBT3904WT1/D (SOT-323 sibling) verified \"BASE 1, EMITTER 2, COLLECTOR 3\""},
    {"MMBT3906", "MMBT3906[LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=B 2=E 3=C", PinoutStatus::agreed, "Transistor_BJT:MMBT3906", "source unverified (onsemi MMBT3906LT1G); onsemi MMBT3906WT1/D (SOT-323) verified same numbering"},
    {"MMBT2222A", "MMBT2222[A][LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=B 2=E 3=C", PinoutStatus::agreed, "Transistor_BJT:MMBT2222A", "source unverified (onsemi MMBT2222ALT1G / Nexperia MMBT2222A)"},
    {"MMBT4401", "MMBT4401[LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=B 2=E 3=C", PinoutStatus::agreed, "", "source unverified (onsemi MMBT4401LT1G)"},
    {"MMBT4403", "MMBT4403[LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=B 2=E 3=C", PinoutStatus::agreed, "", "source unverified (onsemi MMBT4403LT1G)"},
    {"TIP120-TIP122", "TIP12(0|1|2)[G|TU|-BP]", "TO-220-3", "1=B 2=C 3=E (tab=C)", PinoutStatus::agreed, "Transistor_BJT:TIP120 Transistor_BJT:TIP121 Transistor_BJT:TIP122", "source unverified (onsemi TIP120/D, ST TIP120); secondary: elxhub/ettron \"1 Base 2 Collector (tab) 3 Emitter\""},
    {"TIP125-TIP127", "TIP12(5|6|7)[G|TU|-BP]", "TO-220-3", "1=B 2=C 3=E (tab=C)", PinoutStatus::agreed, "Transistor_BJT:TIP125 Transistor_BJT:TIP126 Transistor_BJT:TIP127", "source unverified (onsemi TIP120/D covers TIP125-127)"},
    {"TIP31/TIP32", "TIP3(1|2)[A|B|C][G|TU|-BP]", "TO-220-3", "1=B 2=C 3=E (tab=C)", PinoutStatus::agreed, "", "source unverified (onsemi TIP31/TIP32, ST TIP31C/TIP32C)"},
    {"TIP41/TIP42", "TIP4(1|2)[A|B|C][G|TU|-BP]", "TO-220-3", "1=B 2=C 3=E (tab=C)", PinoutStatus::agreed, "Transistor_BJT:TIP41 Transistor_BJT:TIP41C Transistor_BJT:TIP42 Transistor_BJT:TIP42C", "source unverified (onsemi/ST/Central TIP41/TIP42)"},
    {"BD139/BD140", "BD1(39|40)[[-](6|10|16|25)][G|STU|S|TU]", "TO-126-3", "1=E 2=C 3=B", PinoutStatus::agreed, "Transistor_BJT:BD139 Transistor_BJT:BD140", "ST BD135/136/139/140 (Rev 5, May 2008; older SGS-Thomson sheets): pin drawing is a graphic, pin order not readable as text -> source unverified for the order"},
    {"2N7000", "2N7000[BU|TA|TAR|TF|TFR|RLRA|RLRM|RLRP|ZL1][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z]", "TO-92", "1=S 2=G 3=D", PinoutStatus::agreed, "Transistor_FET:2N7000", "source unverified; secondary: Wikipedia 2N7000 \"lead 1 source, lead 2 gate, lead 3 drain; BS170 has source and drain interchanged\""},
    {"BS170", "BS170[RLRA|RLRAG|G|_D26Z|_D27Z|_D74Z|_D75Z|_J35Z|-AP|-BP|,126|,116]", "TO-92", "1=D 2=G 3=S", PinoutStatus::agreed, "Transistor_FET:BS170", "source unverified (onsemi/Fairchild BS170); secondary: phippselectronics/elxhub \"flat side, pins down: 1 Drain 2 Gate 3 Source\"; Wikipedia: source and drain swapped vs 2N7000"},
    {"2N7002", "2N7002[K|E|H|BK|P|AK][LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=G 2=S 3=D", PinoutStatus::agreed, "Transistor_FET:2N7002 Transistor_FET:2N7002K", "verified: DC Components 2N7002: \"SOT-23 Pinning 1 = Gate 2 = Source 3 = Drain\""},
    {"BSS138", "BSS138[K|P|BK][LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=G 2=S 3=D", PinoutStatus::agreed, "Transistor_FET:BSS138", "source unverified (onsemi BSS138, Nexperia BSS138BK/P, Diodes BSS138)"},
    {"BSS84", "BSS84[AK|P][LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=G 2=S 3=D", PinoutStatus::agreed, "Transistor_FET:BSS84", "source unverified (Nexperia BSS84, onsemi BSS84LT1G, Diodes BSS84)"},
    {"AO3400", "AO3400[A]", "SOT-23", "1=G 2=S 3=D", PinoutStatus::agreed, "Transistor_FET:AO3400A", "Alpha & Omega AO3400A: drawing labels (G, D, S, \"TO-236 (SOT-23) Top View\") are graphic, numbers not readable as text -> unverified; secondary: adom wiki \"Pin 1 G, Pin 2 S, Pin 3 D\""},
    {"AO3401", "AO3401[A]", "SOT-23", "1=G 2=S 3=D", PinoutStatus::agreed, "Transistor_FET:AO3401A", "source unverified (Alpha & Omega AO3401A)"},
    {"IRF540N", "IRF540N[PBF]", "TO-220-3", "1=G 2=D 3=S (tab=D)", PinoutStatus::agreed, "Transistor_FET:IRF540N", "source unverified (Infineon/IR IRF540NPbF, TO-220AB)"},
    {"IRF9540N", "IRF9540N[PBF]", "TO-220-3", "1=G 2=D 3=S (tab=D)", PinoutStatus::agreed, "Transistor_FET:IRF9540N", "source unverified (Infineon/IR IRF9540NPbF)"},
    {"IRFZ44N", "IRFZ44N[PBF]", "TO-220-3", "1=G 2=D 3=S (tab=D)", PinoutStatus::agreed, "", "source unverified (Infineon/IR IRFZ44NPbF)"},
    {"IRLZ44N", "IRLZ44N[PBF]", "TO-220-3", "1=G 2=D 3=S (tab=D)", PinoutStatus::agreed, "Transistor_FET:IRLZ44N", "source unverified (Infineon/IR IRLZ44NPbF)"},
    {"IRF520", "IRF520[N][PBF]", "TO-220-3", "1=G 2=D 3=S (tab=D)", PinoutStatus::agreed, "", "source unverified (Vishay IRF520PbF / Infineon IRF520NPbF)"},
    {"IRF530", "IRF530[N][PBF]", "TO-220-3", "1=G 2=D 3=S (tab=D)", PinoutStatus::agreed, "", "source unverified (Vishay IRF530PbF / Infineon IRF530NPbF)"},
    {"78xx", "[LM|L|MC|UA|KA|NJM]78(05|06|08|85|09|10|12|15|18|24)[A][B|C|E|I][T|V|KCS|KC|TU][G|-DG|/NOPB]", "TO-220-3", "1=IN 2=GND 3=OUT (tab=GND)", PinoutStatus::agreed, "Regulator_Linear:LM7805_TO220 Regulator_Linear:L7805", "source unverified (TI LM340/LM7800 SNOSBT0L pin table not in retrieved excerpt; ST L78, onsemi MC7800, TI uA7800 not retrieved)"},
    {"LM340", "LM340[A]T[-](5|5.0|12|15)[/NOPB]", "TO-220-3", "1=IN 2=GND 3=OUT (tab=GND)", PinoutStatus::agreed, "Regulator_Linear:LM7805_TO220", "source unverified (TI LM340 SNOSBT0L)"},
    {"79xx", "[LM|L|MC|UA|KA|NJM]79(05|05.2|06|08|09|10|12|15|18|24)[A][B|C|E|I][T|V|KCS|KC|TU][G|-DG|/NOPB]", "TO-220-3", "1=GND 2=IN 3=OUT (tab=IN)", PinoutStatus::agreed, "Regulator_Linear:LM7905_TO220 Regulator_Linear:L7905 Regulator_Linear:MC7905", "source unverified (ST L79, onsemi MC7900, TI LM79 not retrieved); one third-party page wrongly says the tab is ground"},
    {"78Lxx", "[LM|L|MC|UA|KA|NJM]78L(33|05|06|08|09|10|12|15|18|24)[A][B|C|I][Z|P|LP|LPR|LPM|ZTA|ZTR|ZAP|ZBU][G|RA|RM|RP|RAG|RMG|RPG|/NOPB|-AP|-BP]", "TO-92", "1=OUT 2=GND 3=IN", PinoutStatus::agreed, "Regulator_Linear:L78L05_TO92 Regulator_Linear:MC78L05_TO92 Regulator_Linear:LM78L05_TO92", "verified: Fairchild MC78LXXA/LM78LXXA Rev.1.9 block diagram \"VI 3, GND 2, VO 1\" (TO-92/SOT-89/8-SOIC sheet); secondary: ST L78L drawn in bottom view, flat face toward viewer: left output, middle ground, right input (gridbugs)"},
    {"78Lxx", "[LM|L|MC|UA|KA|NJM]78L(33|05|06|08|09|10|12|15|18|24)[A][B|C|I][UTR|U|PK|PKR|HT1G|HT1|H]", "SOT-89-3", "1=OUT 2=GND 3=IN (tab=GND)", PinoutStatus::agreed, "Regulator_Linear:L78L05_SOT89 Regulator_Linear:MC78L05_SOT89", "partly verified: Fairchild MC78LXXA/LM78LXXA Rev.1.9 gives VO 1, GND 2, VI 3 on a sheet covering TO-92 and SOT-89; ST L78L (U suffix) and TI UA78L (PK) not retrieved"},
    {"79Lxx", "[LM|L|MC|UA|KA|NJM]79L(05|06|08|09|12|15|18|24)[A][B|C|I][Z|P|LP|LPR|ZTA|ZTR|ZAP|ZBU][G|RA|RP|RAG|RPG|/NOPB]", "TO-92", "1=GND 2=IN 3=OUT", PinoutStatus::agreed, "Regulator_Linear:L79L05_TO92 Regulator_Linear:LM79L05_TO92", "verified: onsemi MC79L00A Rev.9 (May 2008): \"TO-92 P SUFFIX CASE 29: Pin 1. Ground 2. Input 3. Output\""},
    {"79Lxx", "[L]79L(05|06|08|09|12|15|18|24)[A][B|C][UTR|U]", "SOT-89-3", "1=GND 2=IN 3=OUT (tab=IN)", PinoutStatus::unverified, "Regulator_Linear:L79L05_SOT89", "source unverified (ST L79L Doc ID 2511 pin-configuration page is a graphic)"},
    {"LM317", "LM317[A|B|H][T|KCS|KC|BT|AT|HVT][G|/NOPB]", "TO-220-3", "1=ADJ 2=OUT 3=IN (tab=OUT)", PinoutStatus::agreed, "Regulator_Linear:LM317_TO-220", "source unverified (TI LM317 SLVS044Y pin table not in retrieved excerpt; onsemi/ST LM317T)"},
    {"LM337", "LM337[A|B][T|KCS|BT][G|/NOPB]", "TO-220-3", "1=ADJ 2=IN 3=OUT (tab=IN)", PinoutStatus::agreed, "Regulator_Linear:LM337_TO220", "source unverified (TI LM337 / onsemi LM337)"},
    {"LM1117", "LM1117[[I]MP[X]][-(1.2|1.5|1.8|2.5|2.85|3.3|5.0|5|ADJ)][/NOPB]", "SOT-223 (tab pad 4)", "1=ADJ/GND 2=OUT 3=IN 4=OUT", PinoutStatus::agreed, "Regulator_Linear:LM1117MP-3.3 Regulator_Linear:LM1117MP-ADJ", "verified: TI LM1117 SNOS412Q (Jan 2023) pin table: \"ADJ/GND 1; VIN 3; VOUT 2, 4 (SOT-223)\""},
    {"LM1117", "LM1117[[I]MP[X]][-(1.2|1.5|1.8|2.5|2.85|3.3|5.0|5|ADJ)][/NOPB]", "SOT-223-3_TabPin2", "1=ADJ/GND 2=OUT 3=IN (tab=2)", PinoutStatus::agreed, "Regulator_Linear:LM1117MP-3.3 Regulator_Linear:LM1117MP-ADJ", "verified: TI LM1117 SNOS412Q (Jan 2023), as above"},
    {"LM1117", "LM1117[[I]DT[X]][-(1.2|1.5|1.8|2.5|2.85|3.3|5.0|5|ADJ)][/NOPB]", "TO-252 (tab pad 2)", "1=ADJ/GND 2=OUT 3=IN (tab=2)", PinoutStatus::agreed, "Regulator_Linear:LM1117DT-3.3 Regulator_Linear:LM1117DT-ADJ", "verified: TI LM1117 SNOS412Q (Jan 2023): \"TO-252: ADJ/GND 1, VOUT 2 and TAB, VIN 3\""},
    {"LM1117", "LM1117[[I]DT[X]][-(1.2|1.5|1.8|2.5|2.85|3.3|5.0|5|ADJ)][/NOPB]", "TO-252-3_TabPin4", "1=ADJ/GND 2=OUT 3=IN 4=OUT", PinoutStatus::agreed, "Regulator_Linear:LM1117DT-3.3", "verified: TI LM1117 SNOS412Q (Jan 2023), as above"},
    {"AMS1117", "AMS1117[-(1.2|1.5|1.8|2.5|2.85|3.3|5.0|5|ADJ)]", "SOT-223 (tab pad 4)", "1=ADJ/GND 2=OUT 3=IN 4=OUT", PinoutStatus::agreed, "Regulator_Linear:AMS1117 Regulator_Linear:AMS1117-3.3", "verified: Advanced Monolithic Systems AMS1117 (undated RoHS sheet): \"PIN CONNECTIONS 3 PIN FIXED/ADJUSTABLE VERSION 1- Ground/Adjust 2- VOUT 3- VIN\"; tab = VOUT"},
    {"AMS1117", "AMS1117[-(1.2|1.5|1.8|2.5|2.85|3.3|5.0|5|ADJ)]", "SOT-223-3_TabPin2", "1=ADJ/GND 2=OUT 3=IN (tab=2)", PinoutStatus::agreed, "Regulator_Linear:AMS1117 Regulator_Linear:AMS1117-3.3", "verified: Advanced Monolithic Systems AMS1117, as above"},
    {"AMS1117", "AMS1117CD[-(1.2|1.5|1.8|2.5|2.85|3.3|5.0|5|ADJ)]", "TO-252 (tab pad 2)", "1=ADJ/GND 2=OUT 3=IN (tab=2)", PinoutStatus::agreed, "Regulator_Linear:AMS1117CD Regulator_Linear:AMS1117CD-3.3", "verified: Advanced Monolithic Systems AMS1117 (same 3-pin connection list for TO-252; CD = TO-252 in the ordering table)"},
    {"AMS1117", "AMS1117CD[-(1.2|1.5|1.8|2.5|2.85|3.3|5.0|5|ADJ)]", "TO-252-3_TabPin4", "1=ADJ/GND 2=OUT 3=IN 4=OUT", PinoutStatus::agreed, "Regulator_Linear:AMS1117CD-3.3", "verified: Advanced Monolithic Systems AMS1117, as above"},
    {"TL431", "TL431[A|B][C|I|Q][LP|LPR|LPM|LPE3|LPRE3|LPRA|LPRP|LPRE|LPRM][G|/NOPB]", "TO-92", "1=REF 2=A 3=K", PinoutStatus::agreed, "Reference_Voltage:TL431LP", "verified: onsemi TL431/D: \"LP SUFFIX CASE 29 (TO-92): Pin 1. Reference 2. Anode 3. Cathode\"; Diodes AP431 (DS31002) TO92: \"1 REF 2 Anode 3 Cathode\"; TI SLVS543 LP drawing not retrieved as text"},
    {"TL431", "TL431[A|B][C|I|Q]DBZ[R|T]", "SOT-23", "1=K 2=REF 3=A", PinoutStatus::agreed, "Reference_Voltage:TL431DBZ", "partly verified: TI SLVS543L text reads \"TL431... DBZ (SOT-23-3) PACKAGE (TOP VIEW) CATHODE 1...\" and \"TL432... DBZ... REF 1 CATHODE 2... ANODE 3\"; TI ATL431 SLVSCV5D (pin-compatible) table: \"CATHODE 1, REF 2, ANODE 3\"; TI: \"TL432 ... different pinouts for the DBV, DBZ and PK packages\""},
    {"TL432", "TL432[A|B][C|I|Q]DBZ[R|T]", "SOT-23", "1=REF 2=K 3=A", PinoutStatus::agreed, "Reference_Voltage:TL432DBZ", "partly verified: TI SLVS543L \"TL432... DBZ (SOT-23-3)... REF 1 CATHODE 2... ANODE 3\"; ATL432 table \"REF 1, CATHODE 2, ANODE 3\""},
    {"TL431", "TL431[A|B][C|I|Q][L3T|IL3T|FDT|MFDT|SN|SNT1G]", "SOT-23", "-", PinoutStatus::disputed, "", "makers disagree: TI TL431 DBZ = 1=K 2=REF 3=A; TI TL432 DBZ and Diodes \"R\" (reverse) SOT23 variants = 1=REF 2=K 3=A; Nexperia sells \"normal\" (TL431xDBZR, TL431FDT) and \"mirrored\" (TL431MFDT) pinnings; Diodes AP431 lists separate SOT23 and SOT23R pinouts"},
    {"LM35", "LM35[A|CA|C|D][Z][/NOPB|/LFT#]", "TO-92", "1=+VS 2=VOUT 3=GND", PinoutStatus::agreed, "Sensor_Temperature:LM35-LP", "source unverified (TI LM35 SNIS159H pin table not in retrieved excerpt); TI LMT84/LMT86 TO-92 tables (verified) use the same VDD 1, OUT 2, GND 3 order"},
    {"SOT-23-only families", "(MMBT|MMBTA|BC8(0|1|2|3|4|5|6)#|PMBT|KST|SMBT|2N7002|BSS138|BSS84|AO340#)...", "TO-92", "-", PinoutStatus::noProposal, "", "value names an SMD (SOT-23 family) part"},
    {"TO-92-only families", "(2N3904|2N3906|2N4401|2N4403|PN2222|P2N2222|2N2222|BC5(4|5|6)#|BC3(2|3)(7|8)|MPSA(4|9)2|2N7000|BS170|78L|LM78L|L78L|MC78L|UA78L|KA78L|79L|LM79L|L79L|MC79L|LM35|TL431[A|B][C|I|Q]LP)...", "SOT-23", "-", PinoutStatus::noProposal, "", "value names a TO-92 part; SOT-23 equivalents have other names and other pad orders (e.g. BS170 D-G-S vs BS170F G-S-D, 2N3904 E-B-C vs MMBT3904 B-E-C)"},
};

// KiCad 10.0.7's footprints of each package, by name: pads 1, 2 and 3 are
// the makers' leads 1, 2 and 3 in every one (checked in their files).
struct PackageName {
    const char* name;
    const char* package;
};
const PackageName kPackageNames[] = {
    {"TO-92_Inline", "TO-92"},
    {"TO-92_Inline_Wide", "TO-92"},
    {"TO-92", "TO-92"},
    {"TO-92_Wide", "TO-92"},
    {"TO-92_HandSolder", "TO-92"},
    {"TO-92_Inline_Horizontal1", "TO-92"},
    {"TO-92_Inline_Horizontal2", "TO-92"},
    {"TO-92_Horizontal1", "TO-92"},
    {"TO-92_Horizontal2", "TO-92"},
    {"TO-92_Inline_W4.0mm_Horizontal_FlatSideUp", "TO-92"},
    {"TO-92_Inline_W4.0mm_Horizontal_FlatSideDown", "TO-92"},
    {"TO-92_W4.0mm_StaggerEven_Horizontal_FlatSideUp", "TO-92"},
    {"TO-92_W4.0mm_StaggerEven_Horizontal_FlatSideDown", "TO-92"},
    {"SOT-23", "SOT-23"},
    {"SOT-23_Handsoldering", "SOT-23"},
    {"SOT-23-3", "SOT-23"},
    {"TO-220-3_Vertical", "TO-220-3"},
    {"TO-220-3_Horizontal_TabDown", "TO-220-3"},
    {"TO-220-3_Horizontal_TabUp", "TO-220-3"},
    {"TO-126-3_Vertical", "TO-126-3"},
    {"TO-126-3_Horizontal_TabDown", "TO-126-3"},
    {"TO-126-3_Horizontal_TabUp", "TO-126-3"},
    {"SOT-89-3", "SOT-89-3"},
    {"SOT-89-3_Handsoldering", "SOT-89-3"},
    {"SOT-223", "SOT-223 (tab pad 4)"},
    {"SOT-223-3_TabPin2", "SOT-223-3_TabPin2"},
    {"TO-252-2", "TO-252 (tab pad 2)"},
    {"TO-252-3_TabPin2", "TO-252 (tab pad 2)"},
    {"TO-252-3_TabPin4", "TO-252-3_TabPin4"},
};

// No part's name comes near this; a longer text is no part's.
constexpr size_t kLongestValue = 64;

// The table's pattern in the token language, one word per character.
std::string tokenPatternOf(const std::string& pattern) {
    std::string out;
    for (size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        std::string word(1, c);
        if (pattern.compare(at, 3, "...") == 0) {
            word = "...";
            at += 2;
        } else if (c == '#') {
            word = "<d>";
        }
        const bool structure = c == '(' || c == ')' || c == '[' || c == ']' || c == '|';
        out += structure ? word : " " + word + " ";
    }
    return out;
}

// The rows' patterns, read once; one that does not read is the table's
// fault, which the first test that reads a value finds.
const std::vector<TokenPattern>& compiledRows() {
    static const std::vector<TokenPattern> kCompiled = [] {
        std::vector<TokenPattern> compiled;
        for (const PinoutRow& row : kRows)
            compiled.push_back(tablePattern(tokenPatternOf(row.pattern), std::string("pinout_table: the pattern of ") + row.family));
        return compiled;
    }();
    return kCompiled;
}

std::vector<std::string> charactersOf(const std::string& text) {
    std::vector<std::string> out;
    for (const char c : text) out.emplace_back(1, c);
    return out;
}

} // namespace

const std::vector<PinoutRow>& pinoutTable() { return kRows; }

std::string normalizedValue(const std::string& value) {
    std::string out;
    for (size_t at = 0; at < value.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(value[at]);
        const bool micro = at + 1 < value.size() && ((c == 0xC2 && static_cast<unsigned char>(value[at + 1]) == 0xB5) ||
                                                    (c == 0xCE && static_cast<unsigned char>(value[at + 1]) == 0xBC));
        if (micro) {
            out += 'U';
            ++at;
        } else if (c != ' ' && c != '\t') {
            out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
        }
    }
    return out;
}

bool matchesRow(const PinoutRow& row, const std::string& normalized) {
    if (normalized.empty() || normalized.size() > kLongestValue) return false;
    std::vector<std::string> captures;
    return matchTokens(compiledRows()[static_cast<size_t>(&row - kRows.data())], charactersOf(normalized), &captures);
}

std::vector<const PinoutRow*> pinoutRows(const std::string& normalized, const std::string& package) {
    std::vector<const PinoutRow*> rows;
    for (const PinoutRow& row : kRows)
        if (package == row.package && matchesRow(row, normalized)) rows.push_back(&row);
    return rows;
}

std::string packageKey(const std::string& footprint) {
    const size_t colon = footprint.find(':');
    const std::string name = colon == std::string::npos ? footprint : footprint.substr(colon + 1);
    for (const PackageName& each : kPackageNames)
        if (name == each.name) return each.package;
    return "";
}

std::string leadPackage(const std::string& key) {
    if (key.compare(0, 7, "SOT-223") == 0) return "SOT-223";
    if (key.compare(0, 6, "TO-252") == 0) return "TO-252";
    return key;
}

std::vector<std::pair<std::string, std::string>> rowPads(const PinoutRow& row) {
    std::vector<std::pair<std::string, std::string>> pads;
    const std::string text = row.pads;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        const size_t equals = word.find('=');
        if (word[0] != '(' && equals != std::string::npos) pads.emplace_back(word.substr(0, equals), word.substr(equals + 1));
        start = end + 1;
    }
    return pads;
}

} // namespace footprints
