#pragma once
// A whole hand as the table logs it, for the tests of everything that reads the hand history.
#include <string>

namespace velmora::testing_history {

// One whole hand as the table logged it (room 0, three seats): the player changes a pocket card,
// takes a sixth card and makes a hidden change, and the hand goes to a showdown of all three.
inline const std::string kHand =
    R"({"t":1.456667,"ev":"hand_start","hand":1,"at":"2027-01-04 10:00:00","room":0,"boss":0,"pan_money":"10000","speed":1,"seats":[{"seat":0,"money":"1000000000","first_money":"1000000000","char":9},{"seat":2,"money":"1000000000","first_money":"1000000000","char":1},{"seat":4,"money":"1000000000","first_money":"1000000000","char":3}]}
{"t":1.456667,"ev":"ante","seat":0,"amount":"10000"}
{"t":1.456667,"ev":"ante","seat":2,"amount":"10000"}
{"t":1.456667,"ev":"ante","seat":4,"amount":"10000"}
{"t":2.016667,"ev":"deal","seat":2,"card":"Kd"}
{"t":2.176667,"ev":"deal","seat":4,"card":"6h"}
{"t":2.336667,"ev":"deal","seat":0,"card":"4c"}
{"t":2.496667,"ev":"deal","seat":2,"card":"Jd"}
{"t":2.656667,"ev":"deal","seat":4,"card":"2s"}
{"t":2.816667,"ev":"deal","seat":0,"card":"5s"}
{"t":2.976667,"ev":"action","seat":2,"kind":"SB","paid":"10000","money":"999980000","callTotal":"10000","pot":"40000"}
{"t":2.976667,"ev":"action","seat":4,"kind":"BB","paid":"20000","money":"999970000","callTotal":"20000","pot":"60000"}
{"t":3.786667,"ev":"item_use","kind":"myCardChange1","before":10,"after":9}
{"t":3.786667,"ev":"exchange","out":["4c"],"in":["10h"]}
{"t":3.803333,"ev":"action","seat":0,"kind":"DDADANG","paid":"40000","money":"999950000","callTotal":"40000","pot":"100000"}
{"t":4.423333,"ev":"action","seat":2,"kind":"HALF","paid":"100000","money":"999880000","callTotal":"110000","pot":"200000"}
{"t":5.043333,"ev":"action","seat":4,"kind":"DDADANG","paid":"200000","money":"999770000","callTotal":"220000","pot":"400000"}
{"t":5.62,"ev":"action","seat":0,"kind":"CALL","paid":"180000","money":"999770000","callTotal":"220000","pot":"580000"}
{"t":6.24,"ev":"action","seat":2,"kind":"CALL","paid":"110000","money":"999770000","callTotal":"220000","pot":"690000"}
{"t":7.36,"ev":"board","card":"10s"}
{"t":7.52,"ev":"board","card":"Qh"}
{"t":7.68,"ev":"board","card":"Qc"}
{"t":8.94,"ev":"action","seat":2,"kind":"QUARTER","paid":"172500","money":"999597500","callTotal":"172500","pot":"862500"}
{"t":9.56,"ev":"action","seat":4,"kind":"CALL","paid":"172500","money":"999597500","callTotal":"172500","pot":"1035000"}
{"t":10.136667,"ev":"action","seat":0,"kind":"CALL","paid":"172500","money":"999597500","callTotal":"172500","pot":"1207500"}
{"t":11.256667,"ev":"board","card":"Js"}
{"t":12.236667,"ev":"action","seat":2,"kind":"CHECK","paid":"0","money":"999597500","callTotal":"0","pot":"1207500"}
{"t":12.856667,"ev":"action","seat":4,"kind":"CHECK","paid":"0","money":"999597500","callTotal":"0","pot":"1207500"}
{"t":13.433333,"ev":"item_use","kind":"myCardChoice1","before":9,"after":7}
{"t":13.483333,"ev":"exchange","out":["10h"],"in":["Ad"]}
{"t":18.583333,"ev":"item_use","kind":"hidenChange","before":7,"after":7}
{"t":18.666667,"ev":"exchange","out":["Ad"],"in":["3h"]}
{"t":18.683333,"ev":"action","seat":0,"kind":"CHECK","paid":"0","money":"999597500","callTotal":"0","pot":"1207500"}
{"t":19.803333,"ev":"board","card":"6d"}
{"t":22.803333,"ev":"action","seat":2,"kind":"CHECK","paid":"0","money":"999597500","callTotal":"0","pot":"1207500"}
{"t":24.023333,"ev":"action","seat":4,"kind":"CHECK","paid":"0","money":"999597500","callTotal":"0","pot":"1207500"}
{"t":24.6,"ev":"action","seat":0,"kind":"CHECK","paid":"0","money":"999597500","callTotal":"0","pot":"1207500"}
{"t":25.72,"ev":"open","seat":0,"jokBo":"ONEPAIR","cards":["5s","3h"],"best":["Qc","Qh","Js","10s","6d"]}
{"t":26.58,"ev":"open","seat":2,"jokBo":"TWOPAIR","cards":["Kd","Jd"],"best":["Qc","Qh","Jd","Js","Kd"]}
{"t":27.44,"ev":"open","seat":4,"jokBo":"TWOPAIR","cards":["6h","2s"],"best":["Qc","Qh","6h","6d","Js"]}
{"t":28.316667,"ev":"result","winners":[2],"allDie":false,"pot":"1207500","payout":["0","0","1207500","0","0","0","0"],"money":["999597500",null,"1000805000",null,"999597500",null,null],"badges":[{"seat":2,"gain":"805000"}]}
{"t":31.436667,"ev":"next_shown"}
{"t":33.073333,"ev":"hand_end","hand":1}
)";

}  // namespace velmora::testing_history
