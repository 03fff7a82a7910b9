#include "pins/pinout_table.h"

#include "suggest/token_pattern.h"

namespace footprints {
namespace {

// Each row's value pattern in this table's language; an agreed row cites
// the maker's datasheet that gives its pads (document, revision, page), an
// unverified one the KiCad symbols it is used with.
const std::vector<PinoutRow> kRows = {
    {"2N3904", "2N3904[BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=E 2=B 3=C", PinoutStatus::agreed, "Transistor_BJT:2N3904", "Fairchild 2N3904 / MMBT3904 / PZT3904 Rev. 1.1.0 (October 2014), page 1: the TO-92 drawn E B C"},
    {"2N3906", "2N3906[BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=E 2=B 3=C", PinoutStatus::unverified, "Transistor_BJT:2N3906", "KiCad's symbol Transistor_BJT:2N3906"},
    {"2N4401", "2N4401[BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=E 2=B 3=C", PinoutStatus::agreed, "", "onsemi 2N4401/D Rev. 4 (February 2010), page 1: TO-92 CASE 29 STYLE 1, emitter 1, base 2, collector 3"},
    {"2N4403", "2N4403[BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=E 2=B 3=C", PinoutStatus::agreed, "", "onsemi 2N4403/D Rev. 3 (March 2007), page 1: TO-92 CASE 29 STYLE 1, emitter 1, base 2, collector 3"},
    {"PN2222A", "PN2222[A][BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=E 2=B 3=C", PinoutStatus::unverified, "Transistor_BJT:PN2222A", "KiCad's symbol Transistor_BJT:PN2222A"},
    {"P2N2222A", "P2N2222A[BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=C 2=B 3=E", PinoutStatus::agreed, "", "onsemi P2N2222A/D Rev. 7 (January 2013), page 1: TO-92 CASE 29 STYLE 17, collector 1, base 2, emitter 3"},
    {"2N2222", "2N2222[A][BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "-", PinoutStatus::disputed, "", "onsemi P2N2222A/D Rev. 7 (January 2013), page 1, gives a TO-92 2N2222A collector 1, base 2, emitter 3; KiCad's symbol Transistor_BJT:PN2222A gives emitter 1, base 2, collector 3"},
    {"BC546-BC548", "BC54(6|7|8)[A|B|C][BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=C 2=B 3=E", PinoutStatus::agreed, "Transistor_BJT:BC546 Transistor_BJT:BC547 Transistor_BJT:BC548", "onsemi BC546/D Rev. 8 (August 2021), page 1: TO-92 CASE 29 STYLE 17, collector 1, base 2, emitter 3"},
    {"BC549-BC550", "BC5(49|50)[A|B|C][BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=C 2=B 3=E", PinoutStatus::unverified, "Transistor_BJT:BC549 Transistor_BJT:BC550", "KiCad's symbols Transistor_BJT:BC549, Transistor_BJT:BC550"},
    {"BC556-BC560", "BC5(5(6|7|8|9)|60)[A|B|C][BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=C 2=B 3=E", PinoutStatus::unverified, "Transistor_BJT:BC556 Transistor_BJT:BC557 Transistor_BJT:BC558 Transistor_BJT:BC559 Transistor_BJT:BC560", "KiCad's symbols Transistor_BJT:BC556, Transistor_BJT:BC557, Transistor_BJT:BC558, Transistor_BJT:BC559, Transistor_BJT:BC560"},
    {"BC337", "BC337[[-](16|25|40)][BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=C 2=B 3=E", PinoutStatus::unverified, "Transistor_BJT:BC337", "KiCad's symbol Transistor_BJT:BC337"},
    {"BC327", "BC327[[-](16|25|40)][BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=C 2=B 3=E", PinoutStatus::unverified, "Transistor_BJT:BC327", "KiCad's symbol Transistor_BJT:BC327"},
    {"MPSA42", "MPSA42[BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=E 2=B 3=C", PinoutStatus::unverified, "Transistor_BJT:MPSA42", "KiCad's symbol Transistor_BJT:MPSA42"},
    {"MPSA92", "MPSA92[BU|TA|TAR|TF|TFR|ZL1|RL1|RLRA|RLRM|RLRP|RLRE][G][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z|_J35Z]", "TO-92", "1=E 2=B 3=C", PinoutStatus::unverified, "Transistor_BJT:MPSA92", "KiCad's symbol Transistor_BJT:MPSA92"},
    {"BC846-BC850", "BC8(4(6|7|8|9)|50)[A|B|C][LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=B 2=E 3=C", PinoutStatus::agreed, "Transistor_BJT:BC846 Transistor_BJT:BC847 Transistor_BJT:BC848 Transistor_BJT:BC849 Transistor_BJT:BC850", "onsemi BC846ALT1G series data sheet Rev. 14 (March 2015), page 1: SOT-23 CASE 318 STYLE 6, base 1, emitter 2, collector 3"},
    {"BC856-BC860", "BC8(5(6|7|8|9)|60)[A|B|C][LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=B 2=E 3=C", PinoutStatus::unverified, "Transistor_BJT:BC856 Transistor_BJT:BC857 Transistor_BJT:BC858 Transistor_BJT:BC859 Transistor_BJT:BC860", "KiCad's symbols Transistor_BJT:BC856, Transistor_BJT:BC857, Transistor_BJT:BC858, Transistor_BJT:BC859, Transistor_BJT:BC860"},
    {"MMBT3904", "MMBT3904[LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=B 2=E 3=C", PinoutStatus::unverified, "Transistor_BJT:MMBT3904", "KiCad's symbol Transistor_BJT:MMBT3904"},
    {"MMBT3906", "MMBT3906[LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=B 2=E 3=C", PinoutStatus::unverified, "Transistor_BJT:MMBT3906", "KiCad's symbol Transistor_BJT:MMBT3906"},
    {"MMBT2222A", "MMBT2222[A][LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=B 2=E 3=C", PinoutStatus::unverified, "Transistor_BJT:MMBT2222A", "KiCad's symbol Transistor_BJT:MMBT2222A"},
    {"MMBT4403", "MMBT4403[LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=B 2=E 3=C", PinoutStatus::agreed, "", "onsemi MMBT4403L, SMMBT4403L data sheet, page 1: SOT-23 (TO-236), base 1, emitter 2, collector 3"},
    {"TIP120-TIP122", "TIP12(0|1|2)[G|TU|-BP]", "TO-220-3", "1=B 2=C 3=E (tab=C)", PinoutStatus::unverified, "Transistor_BJT:TIP120 Transistor_BJT:TIP121 Transistor_BJT:TIP122", "KiCad's symbols Transistor_BJT:TIP120, Transistor_BJT:TIP121, Transistor_BJT:TIP122"},
    {"TIP125-TIP127", "TIP12(5|6|7)[G|TU|-BP]", "TO-220-3", "1=B 2=C 3=E (tab=C)", PinoutStatus::unverified, "Transistor_BJT:TIP125 Transistor_BJT:TIP126 Transistor_BJT:TIP127", "KiCad's symbols Transistor_BJT:TIP125, Transistor_BJT:TIP126, Transistor_BJT:TIP127"},
    {"TIP31/TIP32", "TIP3(1|2)[A|B|C][G|TU|-BP]", "TO-220-3", "1=B 2=C 3=E (tab=C)", PinoutStatus::agreed, "", "onsemi TIP31A/D, page 7: TO-220 CASE 221A-09 STYLE 1, pin 1 base, 2 collector, 3 emitter, 4 collector"},
    {"TIP41/TIP42", "TIP4(1|2)[A|B|C][G|TU|-BP]", "TO-220-3", "1=B 2=C 3=E (tab=C)", PinoutStatus::unverified, "Transistor_BJT:TIP41 Transistor_BJT:TIP41C Transistor_BJT:TIP42 Transistor_BJT:TIP42C", "KiCad's symbols Transistor_BJT:TIP41, Transistor_BJT:TIP41C, Transistor_BJT:TIP42, Transistor_BJT:TIP42C"},
    {"BD139/BD140", "BD1(39|40)[[-](6|10|16|25)][G|STU|S|TU]", "TO-126-3", "1=E 2=C 3=B", PinoutStatus::unverified, "Transistor_BJT:BD139 Transistor_BJT:BD140", "KiCad's symbols Transistor_BJT:BD139, Transistor_BJT:BD140"},
    {"2N7000", "2N7000[BU|TA|TAR|TF|TFR|RLRA|RLRM|RLRP|ZL1][-AP|-BP|,1##|,4##|_D2(6|7)Z|_D7(4|5)Z]", "TO-92", "1=S 2=G 3=D", PinoutStatus::unverified, "Transistor_FET:2N7000", "KiCad's symbol Transistor_FET:2N7000"},
    {"BS170", "BS170[RLRA|RLRAG|G|_D26Z|_D27Z|_D74Z|_D75Z|_J35Z|-AP|-BP|,126|,116]", "TO-92", "1=D 2=G 3=S", PinoutStatus::unverified, "Transistor_FET:BS170", "KiCad's symbol Transistor_FET:BS170"},
    {"2N7002", "2N7002[K|E|H|BK|P|AK][LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=G 2=S 3=D", PinoutStatus::unverified, "Transistor_FET:2N7002 Transistor_FET:2N7002K", "KiCad's symbols Transistor_FET:2N7002, Transistor_FET:2N7002K"},
    {"BSS138", "BSS138[K|P|BK][LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=G 2=S 3=D", PinoutStatus::unverified, "Transistor_FET:BSS138", "KiCad's symbol Transistor_FET:BSS138"},
    {"BSS84", "BSS84[AK|P][LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|_D87Z|E6327|H6327]", "SOT-23", "1=G 2=S 3=D", PinoutStatus::unverified, "Transistor_FET:BSS84", "KiCad's symbol Transistor_FET:BSS84"},
    {"AO3400", "AO3400[A]", "SOT-23", "1=G 2=S 3=D", PinoutStatus::unverified, "Transistor_FET:AO3400A", "KiCad's symbol Transistor_FET:AO3400A"},
    {"AO3401", "AO3401[A]", "SOT-23", "1=G 2=S 3=D", PinoutStatus::unverified, "Transistor_FET:AO3401A", "KiCad's symbol Transistor_FET:AO3401A"},
    {"IRF540N", "IRF540N[PBF]", "TO-220-3", "1=G 2=D 3=S (tab=D)", PinoutStatus::unverified, "Transistor_FET:IRF540N", "KiCad's symbol Transistor_FET:IRF540N"},
    {"IRF9540N", "IRF9540N[PBF]", "TO-220-3", "1=G 2=D 3=S (tab=D)", PinoutStatus::unverified, "Transistor_FET:IRF9540N", "KiCad's symbol Transistor_FET:IRF9540N"},
    {"IRLZ44N", "IRLZ44N[PBF]", "TO-220-3", "1=G 2=D 3=S (tab=D)", PinoutStatus::unverified, "Transistor_FET:IRLZ44N", "KiCad's symbol Transistor_FET:IRLZ44N"},
    {"78xx", "[LM|L|MC|UA|KA|NJM]78(05|06|08|85|09|10|12|15|18|24)[A][B|C|E|I][T|V|KCS|KC|TU][G|-DG|/NOPB]", "TO-220-3", "1=IN 2=GND 3=OUT (tab=GND)", PinoutStatus::unverified, "Regulator_Linear:LM7805_TO220 Regulator_Linear:L7805", "KiCad's symbols Regulator_Linear:LM7805_TO220, Regulator_Linear:L7805"},
    {"LM340", "LM340[A]T[-](5|5.0|12|15)[/NOPB]", "TO-220-3", "1=IN 2=GND 3=OUT (tab=GND)", PinoutStatus::unverified, "Regulator_Linear:LM7805_TO220", "KiCad's symbol Regulator_Linear:LM7805_TO220"},
    {"79xx", "[LM|L|MC|UA|KA|NJM]79(05|05.2|06|08|09|10|12|15|18|24)[A][B|C|E|I][T|V|KCS|KC|TU][G|-DG|/NOPB]", "TO-220-3", "1=GND 2=IN 3=OUT (tab=IN)", PinoutStatus::unverified, "Regulator_Linear:LM7905_TO220 Regulator_Linear:L7905 Regulator_Linear:MC7905", "KiCad's symbols Regulator_Linear:LM7905_TO220, Regulator_Linear:L7905, Regulator_Linear:MC7905"},
    {"78Lxx", "[LM|L|MC|UA|KA|NJM]78L(33|05|06|08|09|10|12|15|18|24)[A][B|C|I][Z|P|LP|LPR|LPM|ZTA|ZTR|ZAP|ZBU][G|RA|RM|RP|RAG|RMG|RPG|/NOPB|-AP|-BP]", "TO-92", "1=OUT 2=GND 3=IN", PinoutStatus::unverified, "Regulator_Linear:L78L05_TO92 Regulator_Linear:MC78L05_TO92 Regulator_Linear:LM78L05_TO92", "KiCad's symbols Regulator_Linear:L78L05_TO92, Regulator_Linear:MC78L05_TO92, Regulator_Linear:LM78L05_TO92"},
    {"78Lxx", "[LM|L|MC|UA|KA|NJM]78L(33|05|06|08|09|10|12|15|18|24)[A][B|C|I][UTR|U|PK|PKR|HT1G|HT1|H]", "SOT-89-3", "1=OUT 2=GND 3=IN (tab=GND)", PinoutStatus::unverified, "Regulator_Linear:L78L05_SOT89 Regulator_Linear:MC78L05_SOT89", "KiCad's symbols Regulator_Linear:L78L05_SOT89, Regulator_Linear:MC78L05_SOT89"},
    {"79Lxx", "[LM|L|MC|UA|KA|NJM]79L(05|06|08|09|12|15|18|24)[A][B|C|I][Z|P|LP|LPR|ZTA|ZTR|ZAP|ZBU][G|RA|RP|RAG|RPG|/NOPB]", "TO-92", "1=GND 2=IN 3=OUT", PinoutStatus::unverified, "Regulator_Linear:L79L05_TO92 Regulator_Linear:LM79L05_TO92", "KiCad's symbols Regulator_Linear:L79L05_TO92, Regulator_Linear:LM79L05_TO92"},
    {"79Lxx", "[L]79L(05|06|08|09|12|15|18|24)[A][B|C][UTR|U]", "SOT-89-3", "1=GND 2=IN 3=OUT (tab=IN)", PinoutStatus::unverified, "Regulator_Linear:L79L05_SOT89", "KiCad's symbol Regulator_Linear:L79L05_SOT89"},
    {"LM317", "LM317[A|B|H][T|KCS|KC|BT|AT|HVT][G|/NOPB]", "TO-220-3", "1=ADJ 2=OUT 3=IN (tab=OUT)", PinoutStatus::unverified, "Regulator_Linear:LM317_TO-220", "KiCad's symbol Regulator_Linear:LM317_TO-220"},
    {"LM337", "LM337[A|B][T|KCS|BT][G|/NOPB]", "TO-220-3", "1=ADJ 2=IN 3=OUT (tab=IN)", PinoutStatus::unverified, "Regulator_Linear:LM337_TO220", "KiCad's symbol Regulator_Linear:LM337_TO220"},
    {"LM1117", "LM1117[[I]MP[X]][-(1.2|1.5|1.8|2.5|2.85|3.3|5.0|5|ADJ)][/NOPB]", "SOT-223 (tab pad 4)", "1=ADJ/GND 2=OUT 3=IN 4=OUT", PinoutStatus::unverified, "Regulator_Linear:LM1117MP-3.3 Regulator_Linear:LM1117MP-ADJ", "KiCad's symbols Regulator_Linear:LM1117MP-3.3, Regulator_Linear:LM1117MP-ADJ"},
    {"LM1117", "LM1117[[I]MP[X]][-(1.2|1.5|1.8|2.5|2.85|3.3|5.0|5|ADJ)][/NOPB]", "SOT-223-3_TabPin2", "1=ADJ/GND 2=OUT 3=IN (tab=2)", PinoutStatus::unverified, "Regulator_Linear:LM1117MP-3.3 Regulator_Linear:LM1117MP-ADJ", "KiCad's symbols Regulator_Linear:LM1117MP-3.3, Regulator_Linear:LM1117MP-ADJ"},
    {"LM1117", "LM1117[[I]DT[X]][-(1.2|1.5|1.8|2.5|2.85|3.3|5.0|5|ADJ)][/NOPB]", "TO-252 (tab pad 2)", "1=ADJ/GND 2=OUT 3=IN (tab=2)", PinoutStatus::unverified, "Regulator_Linear:LM1117DT-3.3 Regulator_Linear:LM1117DT-ADJ", "KiCad's symbols Regulator_Linear:LM1117DT-3.3, Regulator_Linear:LM1117DT-ADJ"},
    {"LM1117", "LM1117[[I]DT[X]][-(1.2|1.5|1.8|2.5|2.85|3.3|5.0|5|ADJ)][/NOPB]", "TO-252-3_TabPin4", "1=ADJ/GND 2=OUT 3=IN 4=OUT", PinoutStatus::unverified, "Regulator_Linear:LM1117DT-3.3", "KiCad's symbol Regulator_Linear:LM1117DT-3.3"},
    {"AMS1117", "AMS1117[-(1.2|1.5|1.8|2.5|2.85|3.3|5.0|5|ADJ)]", "SOT-223 (tab pad 4)", "1=ADJ/GND 2=OUT 3=IN 4=OUT", PinoutStatus::unverified, "Regulator_Linear:AMS1117 Regulator_Linear:AMS1117-3.3", "KiCad's symbols Regulator_Linear:AMS1117, Regulator_Linear:AMS1117-3.3"},
    {"AMS1117", "AMS1117[-(1.2|1.5|1.8|2.5|2.85|3.3|5.0|5|ADJ)]", "SOT-223-3_TabPin2", "1=ADJ/GND 2=OUT 3=IN (tab=2)", PinoutStatus::unverified, "Regulator_Linear:AMS1117 Regulator_Linear:AMS1117-3.3", "KiCad's symbols Regulator_Linear:AMS1117, Regulator_Linear:AMS1117-3.3"},
    {"AMS1117", "AMS1117CD[-(1.2|1.5|1.8|2.5|2.85|3.3|5.0|5|ADJ)]", "TO-252 (tab pad 2)", "1=ADJ/GND 2=OUT 3=IN (tab=2)", PinoutStatus::unverified, "Regulator_Linear:AMS1117CD Regulator_Linear:AMS1117CD-3.3", "KiCad's symbols Regulator_Linear:AMS1117CD, Regulator_Linear:AMS1117CD-3.3"},
    {"AMS1117", "AMS1117CD[-(1.2|1.5|1.8|2.5|2.85|3.3|5.0|5|ADJ)]", "TO-252-3_TabPin4", "1=ADJ/GND 2=OUT 3=IN 4=OUT", PinoutStatus::unverified, "Regulator_Linear:AMS1117CD-3.3", "KiCad's symbol Regulator_Linear:AMS1117CD-3.3"},
    {"TL431", "TL431[A|B][C|I|Q][LP|LPR|LPM|LPE3|LPRE3|LPRA|LPRP|LPRE|LPRM][G|/NOPB]", "TO-92", "1=REF 2=A 3=K", PinoutStatus::unverified, "Reference_Voltage:TL431LP", "KiCad's symbol Reference_Voltage:TL431LP"},
    {"TL431", "TL431[A|B][C|I|Q]DBZ[R|T]", "SOT-23", "1=K 2=REF 3=A", PinoutStatus::unverified, "Reference_Voltage:TL431DBZ", "KiCad's symbol Reference_Voltage:TL431DBZ"},
    {"TL432", "TL432[A|B][C|I|Q]DBZ[R|T]", "SOT-23", "1=REF 2=K 3=A", PinoutStatus::unverified, "Reference_Voltage:TL432DBZ", "KiCad's symbol Reference_Voltage:TL432DBZ"},
    {"TL431", "TL431[A|B][C|I|Q][L3T|IL3T|FDT|MFDT|SN|SNT1G]", "SOT-23", "-", PinoutStatus::disputed, "", "KiCad's symbols Reference_Voltage:TL431DBZ (cathode 1, ref 2, anode 3) and Reference_Voltage:TL432DBZ (ref 1, cathode 2, anode 3): a TL431-type part in SOT-23 comes in both pinouts, named by its maker's package code"},
    {"LM35", "LM35[A|CA|C|D][Z][/NOPB|/LFT#]", "TO-92", "1=+VS 2=VOUT 3=GND", PinoutStatus::unverified, "Sensor_Temperature:LM35-LP", "KiCad's symbol Sensor_Temperature:LM35-LP"},
    {"BAT54C", "BAT54C[LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|E6327|H6327]", "SOT-23", "1=ANODE1/A1 2=ANODE2/A2 3=K", PinoutStatus::agreed, "Diode:BAT54C", "Nexperia BAT54_SER Rev. 5 (5 October 2012), page 2, table 2: BAT54C, 1 anode (diode 1), 2 anode (diode 2), 3 common cathode"},
    {"BAT54A", "BAT54A[LT1|LT3|T1|T3][G][-7|-13][-F][,215|,235|-TP|E6327|H6327]", "SOT-23", "1=CATHODE1/K1 2=CATHODE2/K2 3=A", PinoutStatus::agreed, "Diode:BAT54A", "Nexperia BAT54_SER Rev. 5 (5 October 2012), page 2, table 2: BAT54A, 1 cathode (diode 1), 2 cathode (diode 2), 3 common anode"},
    {"PC817", "PC817[X][A|B|C|D]", "DIP-4", "1=A 2=K 3=E 4=C", PinoutStatus::agreed, "Isolator:PC817", "Sharp PC817 Series data sheet, page 1, internal connection diagram: 1 anode, 2 cathode, 3 emitter, 4 collector"},
    {"SOT-23-only families", "(MMBT|MMBTA|BC8(0|1|2|3|4|5|6)#|PMBT|KST|SMBT|2N7002|BSS138|BSS84|AO340#)...", "TO-92", "-", PinoutStatus::noProposal, "", "these are SOT-23 parts, as KiCad's symbols draw them (Transistor_BJT:MMBT3904, Transistor_BJT:BC847, Transistor_FET:2N7002, Transistor_FET:BSS138)"},
    {"TO-92-only families", "(2N3904|2N3906|2N4401|2N4403|PN2222|P2N2222|2N2222|BC5(4|5|6)#|BC3(2|3)(7|8)|MPSA(4|9)2|2N7000|BS170|78L|LM78L|L78L|MC78L|UA78L|KA78L|79L|LM79L|L79L|MC79L|LM35|TL431[A|B][C|I|Q]LP)...", "SOT-23", "-", PinoutStatus::noProposal, "", "these are TO-92 parts, as KiCad's symbols draw them (Transistor_BJT:2N3904, Transistor_BJT:BC547, Transistor_FET:2N7000, Regulator_Linear:L78L05_TO92); their SOT-23 parts have other names and other pinouts (Transistor_BJT:MMBT3904)"},
};

// KiCad 10.0.7's footprints of each package, by name: pads 1, 2 and 3 (and
// 4) are the makers' leads of those numbers in every one (checked in their
// files).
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
    {"DIP-4_W7.62mm", "DIP-4"},
    {"DIP-4_W7.62mm_LongPads", "DIP-4"},
    {"DIP-4_W10.16mm", "DIP-4"},
    {"DIP-4_W10.16mm_LongPads", "DIP-4"},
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
