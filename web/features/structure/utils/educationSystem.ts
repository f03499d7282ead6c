/** Class levels are positions in `classes`; categories group them by name. */
export interface EducationCategory {
  name: string;
  classes: string[];
}

export interface EducationSystem {
  system: string;
  terms: string[];
  cass: string[];
  cassPercentages: number[];
  categories: EducationCategory[];
  classes: string[];
}

/** "Primary 1" … "Primary 6" and the like. */
function numbered(prefix: string, from: number, to: number): string[] {
  return Array.from({ length: to - from + 1 }, (_, i) => `${prefix} ${from + i}`);
}

const THREE_TERMS = ['First Term', 'Second Term', 'Third Term'];
const NIGERIAN_CASS: Pick<EducationSystem, 'cass' | 'cassPercentages'> = {
  cass: ['First CA', 'Second CA', 'Third CA', 'Exam'],
  cassPercentages: [10, 20, 10, 60],
};

function preset(
  system: string,
  terms: string[],
  grading: Array<[string, number]>,
  categories: Array<[string, string[]]>,
): EducationSystem {
  return {
    system,
    terms,
    cass: grading.map(([name]) => name),
    cassPercentages: grading.map(([, percentage]) => percentage),
    categories: categories.map(([name, classes]) => ({ name, classes })),
    classes: categories.flatMap(([, classes]) => classes),
  };
}

const nigerianGrading = NIGERIAN_CASS.cass.map((name, i): [string, number] => [name, NIGERIAN_CASS.cassPercentages[i]]);
const secondaryNG: Array<[string, string[]]> = [
  ['Primary', numbered('Primary', 1, 6)],
  ['Junior Secondary', numbered('JSS', 1, 3)],
  ['Senior Secondary', numbered('SSS', 1, 3)],
];

/** The systems offered when a school picks its education system; the first is the default. */
export const EDUCATION_SYSTEM_PRESETS: readonly EducationSystem[] = [
  preset('Nigerian System', THREE_TERMS, nigerianGrading, [
    ['Nursery', ['Pre-Nusery', 'Nursery 1', 'Nursery 2']],
    ...secondaryNG,
  ]),
  preset('6-3-3-4', THREE_TERMS, nigerianGrading, [['Nursery', numbered('Nursery', 1, 3)], ...secondaryNG]),
  preset(
    'K-12',
    ['Fall Semester', 'Spring Semester'],
    [
      ['Assignments', 20],
      ['Mid-Term Test', 30],
      ['Final Exam', 50],
    ],
    [
      ['Kindergarten', ['Kindergarten']],
      ['Elementary School', numbered('Grade', 1, 6)],
      ['Middle School', numbered('Grade', 7, 8)],
      ['High School', numbered('Grade', 9, 12)],
    ],
  ),
  preset(
    'British System',
    ['Autumn Term', 'Spring Term', 'Summer Term'],
    [
      ['Coursework', 50],
      ['End-of-Term Exam', 50],
    ],
    [
      ['Reception', ['Reception']],
      ['Primary School', numbered('Year', 1, 6)],
      ['Secondary School', numbered('Year', 7, 13)],
    ],
  ),
  preset(
    '8-4-4',
    THREE_TERMS,
    [
      ['Continuous Assessments', 40],
      ['End-of-Term Exam', 60],
    ],
    [
      ['Pre-Primary', numbered('Pre-Primary', 1, 2)],
      ['Primary', numbered('Grade', 1, 6)],
      ['Secondary', numbered('Form', 1, 4)],
    ],
  ),
  preset(
    'Competency-Based Curriculum (CBC)',
    THREE_TERMS,
    [
      ['Formative Assessments', 70],
      ['Summative Assessments', 30],
    ],
    [
      ['Pre-Primary', numbered('Pre-Primary', 1, 2)],
      ['Primary', numbered('Grade', 1, 6)],
      ['Junior Secondary', numbered('Grade', 7, 9)],
    ],
  ),
  preset(
    'Japanese System',
    THREE_TERMS,
    [
      ['Classwork', 30],
      ['Homework', 30],
      ['End-of-Term Test', 40],
    ],
    [
      ['Kindergarten', ['Kindergarten']],
      ['Primary School', numbered('Grade', 1, 6)],
      ['Junior High School', numbered('Grade', 7, 9)],
      ['High School', numbered('Grade', 10, 12)],
    ],
  ),
  preset(
    '12-Year Basic Education',
    [...THREE_TERMS, 'Fourth Term'],
    [
      ['Continuous Assessments', 40],
      ['Exams', 60],
    ],
    [
      ['Pre-Primary', ['Grade R']],
      ['Primary School', numbered('Grade', 1, 6)],
      ['Secondary School', numbered('Grade', 7, 12)],
    ],
  ),
  preset(
    'Indian System (10+2+3)',
    ['First Term', 'Second Term'],
    [
      ['Formative Assessments', 40],
      ['Summative Assessments', 60],
    ],
    [
      ['Kindergarten', ['Lower Kindergarten (LKG)', 'Upper Kindergarten (UKG)']],
      ['Primary School', numbered('Class', 1, 5)],
      ['Secondary School', numbered('Class', 6, 10)],
      ['Higher Secondary', numbered('Class', 11, 12)],
    ],
  ),
  preset(
    'Nordic System',
    ['Autumn Semester', 'Spring Semester'],
    [
      ['Formative Assessments', 70],
      ['Summative Assessments', 30],
    ],
    [
      ['Pre-School', ['Pre-School']],
      ['Primary School', numbered('Grade', 1, 6)],
      ['Secondary School', numbered('Grade', 7, 12)],
    ],
  ),
];
