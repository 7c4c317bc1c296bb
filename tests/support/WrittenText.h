#pragma once
// Text as people write it, a few sentences per script, for judging encoding
// detection on real text rather than on generated letters: every script's
// usual blanks, line breaks and punctuation, and scripts that write no
// blank between words (Chinese, Japanese, Thai, Khmer) or only kana.
#include <string>
#include <vector>

struct TWrittenText {
  const char* Name;
  std::u32string Text;
};

inline const std::vector<TWrittenText>& WrittenTexts() {
  static const std::vector<TWrittenText> texts = {
      {"Japanese",
       U"今日は朝から雨が降っていたので、駅まで歩くのをやめてバスに乗りました。車内はとても混んでいて、"
       U"窓の外の景色もよく見えませんでした。\nそれでも会社に着く頃には空が少し明るくなり、"
       U"昼休みには近くの公園で弁当を食べることができました。\n"},
      {"Japanese hiragana",
       U"きょうはあさからあめがふっていたので、えきまであるくのをやめてばすにのりました。"
       U"しゃないはとてもこんでいて、まどのそとのけしきもよくみえませんでした。\n"},
      {"Japanese katakana",
       U"コンピュータノメモリガタリナクナッタノデ、アタラシイメモリヲカイニイキマシタ。"
       U"ミセノヒトハトテモシンセツデ、ドレガイイカオシエテクレマシタ。\n"},
      {"Chinese simplified",
       U"我们明天早上八点在学校门口集合，然后一起坐车去博物馆参观。请大家带好自己的午饭和水，"
       U"天气预报说下午可能会下雨，最好也带一把伞。\n回来以后每个人写一篇短文，下周一交给老师。\n"},
      {"Chinese traditional",
       U"這家小店的麵條是老闆每天早上親手做的，湯頭用豬骨熬了整整一夜，所以味道特別濃郁，"
       U"附近的上班族中午常常排隊來吃。\n"},
      {"Korean",
       U"오늘은 날씨가 맑아서 친구들과 함께 한강 공원에 가서 자전거를 탔습니다. "
       U"저녁에는 근처 식당에서 비빔밥을 먹고 집으로 돌아왔습니다.\n"},
      {"Russian",
       U"Вчера вечером мы долго гуляли по набережной и разговаривали о том, куда поехать летом. "
       U"В итоге решили отправиться на озеро.\n"},
      {"Greek", U"Το πρωί πήγαμε στην αγορά για να αγοράσουμε φρούτα και λαχανικά για όλη την εβδομάδα.\n"},
      {"Arabic", U"ذهبنا في الصباح إلى السوق لشراء الخضار والفواكه، ثم عدنا إلى البيت لتحضير الغداء مع العائلة.\n"},
      {"Hebrew", U"בבוקר הלכנו לשוק לקנות פירות וירקות לכל השבוע, ואחר כך חזרנו הביתה לבשל ארוחת צהריים.\n"},
      {"Hindi", U"आज सुबह हम बाज़ार गए और पूरे हफ़्ते के लिए फल और सब्ज़ियाँ खरीदीं। फिर घर लौटकर खाना बनाया।\n"},
      {"Bengali", U"আজ সকালে আমরা বাজারে গিয়ে সারা সপ্তাহের জন্য ফল আর সবজি কিনলাম।\n"},
      {"Tamil", U"இன்று காலை நாங்கள் சந்தைக்குச் சென்று வாரம் முழுவதற்கும் பழங்களும் காய்கறிகளும் வாங்கினோம்.\n"},
      {"Thai", U"เมื่อเช้านี้เราไปตลาดเพื่อซื้อผลไม้และผักสำหรับทั้งสัปดาห์แล้วกลับบ้านมาทำอาหารกลางวัน\n"},
      {"Georgian", U"დილით ბაზარში წავედით და მთელი კვირისთვის ხილი და ბოსტნეული ვიყიდეთ.\n"},
      {"Armenian", U"Առավոտյան գնացինք շուկա և ամբողջ շաբաթվա համար միրգ ու բանջարեղեն գնեցինք։\n"},
      {"Amharic", U"ዛሬ ጠዋት ወደ ገበያ ሄደን ለሳምንቱ በሙሉ ፍራፍሬና አትክልት ገዛን።\n"},
      {"Khmer", U"ព្រឹកនេះយើងបានទៅផ្សារដើម្បីទិញផ្លែឈើនិងបន្លែសម្រាប់មួយសប្តាហ៍។\n"},
      {"Vietnamese", U"Sáng nay chúng tôi đi chợ mua trái cây và rau cho cả tuần, rồi về nhà nấu bữa trưa.\n"},
      {"Polish", U"Rano poszliśmy na targ kupić owoce i warzywa na cały tydzień, a potem wróciliśmy do domu.\n"},
      {"English", U"In the morning we went to the market to buy fruit and vegetables for the whole week.\n"},
      // Scripts of the supplementary planes (surrogate pairs in UTF-16).
      {"CJK extension B", U"𠮷野家で𩸽の定食を食べた。𠀋𡈽𡌛𡑮𡢽の字は辞書にも載っている。\n"},
      {"Emoji", U"Party tonight 🎉🎂 bring snacks 🍕🍺 and music 🎸🎶!\n"},
      {"Gothic", U"𐌰𐍄𐍄𐌰 𐌿𐌽𐍃𐌰𐍂 𐌸𐌿 𐌹𐌽 𐌷𐌹𐌼𐌹𐌽𐌰𐌼\n"},
      {"Deseret", U"𐐜 𐐢𐐮𐐻𐑊 𐐝𐐻𐐪𐑉 𐐶𐑌𐐻 𐐸𐐬𐑋 𐐰𐑄 𐐸𐐶𐐮𐑊\n"},
      {"Adlam", U"𞤀𞤣𞤤𞤢𞤥 𞤆𞤵𞤤𞤢𞤪 𞤫 𞤸𞤢𞤤𞤢𞤤\n"},
      {"Cuneiform", U"𒀀𒀁𒀂𒀃𒀄𒀅𒀆𒀇𒀈𒀉𒀊𒀋𒀌𒀍𒀎𒀏\n"},
      {"Mathematical letters", U"𝐀𝐁𝐂 𝑥 + 𝑦 = 𝑧, 𝔄𝔅ℭ 𝕒𝕓𝕔\n"},
  };
  return texts;
}
