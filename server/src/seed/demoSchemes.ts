/**
 * The demo school's approved schemes of work: Mathematics and English Language for JSS 1 this term,
 * twelve weeks of two topics each (one per strand), the first four marked taught by the subject's
 * teacher, so the question writer's topic picker has something to offer.
 */
import { newId } from '../storage/ids.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoSchemePlace {
  termId: string;
  subjectIdOf: (subject: string) => string;
  mathsTeacherId: string;
  englishTeacherId: string;
  /** The other Mathematics teacher, who writes the JSS 3 scheme with the first. */
  secondMathsTeacherId: string;
}

type Week = [string, string, string];

const STRANDS: Record<string, [string, string]> = {
  Mathematics: ['Number', 'Algebra'],
  'English Language': ['Grammar', 'Composition'],
};

// Each week: the first strand's topic, the second's, and the week's objective.
const WEEKS: Record<string, Week[]> = {
  Mathematics: [
    ['Whole numbers', 'Use of symbols', 'count, read and write whole numbers up to billions'],
    ['Place value', 'Simple expressions', 'state the place value of digits in large numbers'],
    ['Factors and multiples', 'Collecting like terms', 'find the factors and multiples of whole numbers'],
    ['LCM and HCF', 'Simplifying expressions', 'find the LCM and HCF of two or three numbers'],
    ['Fractions', 'Substitution', 'add and subtract fractions with different denominators'],
    ['Decimals', 'Simple equations', 'convert between fractions and decimals'],
    ['Percentages', 'Word problems', 'express one quantity as a percentage of another'],
    ['Approximation', 'Number patterns', 'round numbers to decimal places and significant figures'],
    ['Ratio', 'Linear sequences', 'share a quantity in a given ratio'],
    ['Number bases', 'Open sentences', 'convert numbers between base ten and base two'],
    ['Estimation', 'Graphs of relations', 'estimate sums and products sensibly'],
    ['Revision', 'Revision', 'solve mixed problems on the term’s topics'],
  ],
  'English Language': [
    ['Nouns', 'Informal letters', 'identify and use common and proper nouns'],
    ['Pronouns', 'Describing a person', 'replace nouns with suitable pronouns'],
    ['Verbs and tenses', 'Narrative essays', 'use the simple present and past tenses correctly'],
    ['Concord', 'Paragraphing', 'make verbs agree with their subjects'],
    ['Adjectives', 'Descriptive essays', 'use adjectives to describe people and places'],
    ['Adverbs', 'Formal letters', 'use adverbs of manner, time and place'],
    ['Prepositions', 'Speech writing', 'use prepositions of place and time'],
    ['Conjunctions', 'Summary writing', 'join sentences with suitable conjunctions'],
    ['Punctuation', 'Story writing', 'punctuate sentences correctly'],
    ['Antonyms and synonyms', 'Argumentative essays', 'give words opposite and nearest in meaning'],
    ['Idioms', 'Report writing', 'explain common idioms'],
    ['Revision', 'Revision', 'answer mixed questions on the term’s topics'],
  ],
};

/** Seeds the two schemes and their weeks. */
export function seedDemoSchemes(put: Put, place: DemoSchemePlace): void {
  const teacherOf: Record<string, string> = {
    Mathematics: place.mathsTeacherId,
    'English Language': place.englishTeacherId,
  };
  for (const subject of Object.keys(WEEKS)) {
    const subjectId = place.subjectIdOf(subject);
    const teacherId = teacherOf[subject];
    const schemeId = put('schemes_of_work', {
      subjectId,
      termId: place.termId,
      classGrade: 0,
      classGradeName: 'JSS 1',
      displayName: `${subject} · JSS 1`,
      status: 'APPROVED',
      totalWeeks: WEEKS[subject].length,
      coAuthors: [{ id: `${teacherId}:author`, signedOff: true, teacher: { id: teacherId } }],
      revisionNotes: [],
    });
    WEEKS[subject].forEach(([first, second, objective], i) => {
      const [strandA, strandB] = STRANDS[subject];
      put('scheme_of_work_weeks', {
        schemeOfWorkId: schemeId,
        weekNumber: i + 1,
        topics: [
          {
            strand: strandA,
            topic: { id: `${schemeId}:w${i + 1}a`, title: first, objective: null, status: 'APPROVED' },
          },
          {
            strand: strandB,
            topic: { id: `${schemeId}:w${i + 1}b`, title: second, objective: null, status: 'APPROVED' },
          },
        ],
        objective: `<p>By the end of this week, the students should be able to ${objective}.</p>`,
        activities: null,
        resources: [],
        status: 'COMPLETE',
        syncStatus: 'SYNCED',
        version: 1,
        taughtBy: i < 4 ? [teacherId] : [],
      });
    });
  }
}

/** The Mathematics topics of the library, approved: JSS 1's (level 0) and JSS 3's (level 2). */
const LIBRARY: Array<[number, string, string]> = [
  [0, 'Whole numbers', 'count, read and write whole numbers up to billions'],
  [0, 'Place value', 'state the place value of digits in large numbers'],
  [0, 'Factors and multiples', 'find the factors and multiples of whole numbers'],
  [0, 'LCM and HCF', 'find the LCM and HCF of two or three numbers'],
  [0, 'Decimals', 'convert between fractions and decimals'],
  [0, 'Percentages', 'express one quantity as a percentage of another'],
  [0, 'Approximation', 'round numbers to decimal places and significant figures'],
  [0, 'Ratio', 'share a quantity in a given ratio'],
  [2, 'Number bases', 'convert numbers between base ten and base two'],
  [2, 'Standard form', 'write large and small numbers in standard form'],
  [2, 'Algebraic expressions', 'expand and factorise simple expressions'],
  [2, 'Simple equations', 'solve linear equations in one unknown'],
  [2, 'Angles', 'measure and calculate angles on a straight line and at a point'],
  [2, 'Statistics', 'collect data and draw bar charts and pie charts'],
  [2, 'Directed numbers', 'add and subtract positive and negative numbers'],
  [2, 'Plane shapes', 'find the perimeter and area of plane shapes'],
  [2, 'Word problems', 'turn word problems into equations'],
  [2, 'Compound interest', 'calculate simple interest over several years'],
  [2, 'Scale drawing', 'draw and read plans to scale'],
  [2, 'Revision', 'solve mixed problems on the term’s topics'],
];

/**
 * The library's approved Mathematics topics, and this term's JSS 3 Mathematics scheme being
 * written by the school's two Mathematics teachers: its first six weeks planned (four of them
 * complete), the rest still empty.
 */
export function seedDemoSchemeDraft(put: Put, place: DemoSchemePlace): void {
  const subjectId = place.subjectIdOf('Mathematics');
  const topics = LIBRARY.map(([classGrade, title, objective]) => ({
    classGrade,
    title,
    objective,
    id: put('curriculum_topics', {
      subjectId,
      classGrade,
      title,
      objective,
      status: 'APPROVED',
      source: 'SCHOOL',
      usageCount: 0,
      contributedById: null,
    }),
  }));
  const jss3 = topics.filter((t) => t.classGrade === 2);
  const authors = [place.mathsTeacherId, place.secondMathsTeacherId];
  const schemeId = newId();
  put(
    'schemes_of_work',
    {
      subjectId,
      termId: place.termId,
      classGrade: 2,
      classGradeName: 'JSS 3',
      displayName: 'Mathematics · JSS 3',
      status: 'DRAFT',
      totalWeeks: 12,
      publishedToCalendar: false,
      policy: { sharedAssignments: false, sharedLessonNotes: false },
      coAuthors: authors.map((id) => ({
        id: `${schemeId}:${id}`,
        signedOff: false,
        signedOffAt: null,
        teacher: { id },
      })),
      revisionNotes: [],
    },
    schemeId,
  );
  for (let week = 1; week <= 12; week += 1) {
    const topic = week <= 6 ? jss3[week - 1] : null;
    put('scheme_of_work_weeks', {
      schemeOfWorkId: schemeId,
      weekNumber: week,
      topics: topic
        ? [
            {
              strand: null,
              topic: { id: topic.id, title: topic.title, objective: topic.objective, status: 'APPROVED' },
            },
          ]
        : [],
      objective: null,
      activities: topic ? 'Worked examples on the board, then exercises in pairs.' : null,
      resources: topic ? ['New General Mathematics, JSS 3'] : [],
      status: !topic ? 'EMPTY' : week <= 4 ? 'COMPLETE' : 'DRAFT',
      syncStatus: 'SYNCED',
      version: 1,
      lastEditedBy: topic ? { id: authors[week % 2], firstName: null, lastName: null } : null,
    });
  }
}
