/**
 * The demo school's curriculum library beyond what its schemes brought in (English for JSS 1 and
 * Basic Science for JSS 2 and 3, and a Mathematics topic a teacher added that waits for review),
 * and its learning content for the student app: three published pieces, one waiting for approval,
 * one sent back with a note (filed under a subject key no longer offered), and a module of two.
 */

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoLearningPlace {
  /** The administrator acts as the school: its id is theirs. */
  schoolId: string;
  subjectIdOf: (subject: string) => string;
  mathsTeacherId: string;
  englishTeacherId: string;
  scienceTeacherId: string;
  now: number;
}

// [subject, class level, title, objective]
const LIBRARY: Array<[string, number, string, string]> = [
  ['English Language', 0, 'Nouns', 'identify and use common and proper nouns'],
  ['English Language', 0, 'Pronouns', 'replace nouns with suitable pronouns'],
  ['English Language', 0, 'Verbs and tenses', 'use the simple present and past tenses correctly'],
  ['English Language', 0, 'Concord', 'make verbs agree with their subjects'],
  ['Basic Science', 1, 'Family health', 'explain how a family keeps healthy'],
  ['Basic Science', 1, 'Pollution', 'name the kinds of pollution and their causes'],
  ['Basic Science', 1, 'Simple machines', 'use levers and pulleys to lift loads'],
  ['Basic Science', 2, 'Drug abuse', 'describe the dangers of drug abuse'],
  ['Basic Science', 2, 'Electricity', 'build a simple electric circuit'],
  ['Basic Science', 2, 'Magnetism', 'show how magnets attract and repel'],
];

/** Seeds the library's extra topics and the learning content. */
export function seedDemoLearningContent(put: Put, place: DemoLearningPlace): void {
  for (const [subject, classGrade, title, objective] of LIBRARY) {
    put('curriculum_topics', {
      subjectId: place.subjectIdOf(subject),
      classGrade,
      title,
      objective,
      status: 'APPROVED',
      source: 'SCHOOL',
      contributedById: null,
    });
  }
  put('curriculum_topics', {
    subjectId: place.subjectIdOf('Mathematics'),
    classGrade: 2,
    title: 'Sets and Venn diagrams',
    objective: 'sort objects into sets and show them on a Venn diagram',
    status: 'PENDING_REVIEW',
    source: 'TEACHER',
    contributedById: place.mathsTeacherId,
  });

  const at = (daysAgo: number) => new Date(place.now - daysAgo * 86_400_000).toISOString();
  const teacher = (id: string) => ({ ownerId: id, ownerModel: 'Teacher' });
  const piece = (data: Record<string, unknown>) =>
    put('learning_content', {
      author: null,
      body: null,
      mediaUrl: null,
      bookAssetUrl: null,
      duration: null,
      pages: null,
      readingLevel: null,
      tags: [],
      items: [],
      viewCount: 0,
      likeCount: 0,
      averageRating: null,
      reviewNote: null,
      submittedAt: null,
      ...data,
    });

  const octopus = piece({
    ...teacher(place.scienceTeacherId),
    type: 'FACT',
    title: 'Octopuses Have Three Hearts',
    category: 'science',
    body: 'Two hearts pump blood through the gills and the third pumps it round the body.',
    gradeFrom: 3,
    gradeTo: 6,
    readingLevel: 'Beginner',
    tags: ['ocean', 'animals'],
    isPublished: true,
    reviewStatus: 'APPROVED',
    viewCount: 1,
    likeCount: 1,
    averageRating: 4.5,
    createdAt: at(20),
  });
  const fractions = piece({
    ...teacher(place.mathsTeacherId),
    type: 'VIDEO',
    title: 'Fractions in Five Minutes',
    category: 'mathematics',
    body: 'Halves, quarters and thirds with a bar of chocolate.',
    mediaUrl: 'https://videos.example.org/fractions-in-five-minutes',
    duration: '5 min',
    gradeFrom: 4,
    gradeTo: 7,
    tags: ['fractions'],
    isPublished: true,
    reviewStatus: 'APPROVED',
    viewCount: 342,
    likeCount: 41,
    averageRating: 4.2,
    createdAt: at(15),
  });
  piece({
    ownerId: place.schoolId,
    ownerModel: 'School',
    type: 'BOOK',
    title: 'The Water Cycle',
    author: 'Adaeze Okafor',
    category: 'science',
    body: 'Water falls as rain, runs into rivers and the sea, rises again as vapour and forms clouds.',
    pages: 12,
    gradeFrom: 4,
    gradeTo: 6,
    readingLevel: 'Intermediate',
    tags: ['weather', 'water'],
    isPublished: true,
    reviewStatus: 'APPROVED',
    viewCount: 87,
    likeCount: 9,
    createdAt: at(12),
  });
  piece({
    ...teacher(place.englishTeacherId),
    type: 'BOOK',
    title: 'Proverbs and Their Meanings',
    author: 'Musa Ibrahim',
    category: 'english',
    body: 'Twenty proverbs from across the country, each with its meaning and a sentence that uses it.',
    pages: 24,
    gradeFrom: 7,
    gradeTo: 9,
    tags: ['proverbs', 'culture'],
    isPublished: false,
    reviewStatus: 'PENDING',
    submittedAt: at(2),
    createdAt: at(3),
  });
  piece({
    ...teacher(place.scienceTeacherId),
    type: 'IMAGE',
    title: 'Parts of a Flower',
    category: 'nature',
    body: 'A labelled drawing of a hibiscus flower.',
    gradeFrom: 5,
    gradeTo: null,
    isPublished: false,
    reviewStatus: 'REJECTED',
    reviewNote: 'Label the stamen and the pistil, and say where the drawing comes from.',
    submittedAt: at(6),
    createdAt: at(8),
  });
  piece({
    ...teacher(place.mathsTeacherId),
    type: 'MODULE',
    title: 'Numbers Around Us',
    category: 'mathematics',
    body: '<p>Start with the video, then read the fact and count the hearts.</p>',
    gradeFrom: 4,
    gradeTo: 6,
    items: [fractions, octopus],
    isPublished: false,
    reviewStatus: 'DRAFT',
    createdAt: at(1),
  });
}
