/**
 * The small national curriculum the stand-in ships: the term-one topics of Mathematics and English
 * Language for the three junior secondary classes, one topic per teaching week. A scheme of work of
 * one of these subjects and classes may start from it (`applyNationalCurriculumTemplate`); any
 * other subject or class has none.
 */

export interface NationalTopic {
  title: string;
  objective: string;
}

const MATHEMATICS: Record<number, NationalTopic[]> = {
  1: [
    { title: 'Whole numbers', objective: 'count, read and write whole numbers up to billions' },
    { title: 'Place value', objective: 'state the place value of digits in large numbers' },
    { title: 'Factors and multiples', objective: 'find the factors and multiples of whole numbers' },
    { title: 'LCM and HCF', objective: 'find the LCM and HCF of two or three numbers' },
    { title: 'Fractions', objective: 'add and subtract fractions with different denominators' },
    { title: 'Decimals', objective: 'convert between fractions and decimals' },
    { title: 'Percentages', objective: 'express one quantity as a percentage of another' },
    { title: 'Approximation', objective: 'round numbers to decimal places and significant figures' },
  ],
  2: [
    { title: 'Number bases', objective: 'convert numbers between base ten and base two' },
    { title: 'Standard form', objective: 'write large and small numbers in standard form' },
    { title: 'Algebraic expressions', objective: 'expand and factorise simple expressions' },
    { title: 'Simple equations', objective: 'solve linear equations in one unknown' },
    { title: 'Angles', objective: 'measure and calculate angles on a straight line and at a point' },
    { title: 'Statistics', objective: 'collect data and draw bar charts and pie charts' },
  ],
  3: [
    { title: 'Binary operations', objective: 'add and multiply numbers in base two' },
    { title: 'Compound interest', objective: 'calculate simple and compound interest' },
    { title: 'Quadratic expressions', objective: 'factorise quadratic expressions' },
    { title: 'Simultaneous equations', objective: 'solve two linear equations together' },
    { title: 'Similar shapes', objective: 'use scale factors of similar figures' },
    { title: 'Probability', objective: 'find the probability of simple events' },
  ],
};

const ENGLISH: Record<number, NationalTopic[]> = {
  1: [
    { title: 'Nouns', objective: 'identify and use common and proper nouns' },
    { title: 'Pronouns', objective: 'replace nouns with suitable pronouns' },
    { title: 'Verbs and tenses', objective: 'use the simple present and past tenses correctly' },
    { title: 'Informal letters', objective: 'write a letter to a friend' },
    { title: 'Adjectives', objective: 'use adjectives to describe people and places' },
    { title: 'Narrative essays', objective: 'tell a story in well-ordered paragraphs' },
  ],
  2: [
    { title: 'Phrases and clauses', objective: 'tell phrases from clauses' },
    { title: 'Formal letters', objective: 'write a letter of application' },
    { title: 'Reported speech', objective: 'turn direct speech into reported speech' },
    { title: 'Summary writing', objective: 'sum up a passage in a few sentences' },
    { title: 'Idioms', objective: 'explain common idioms' },
    { title: 'Argumentative essays', objective: 'argue for or against a motion' },
  ],
  3: [
    { title: 'Active and passive voice', objective: 'change sentences between the active and passive voice' },
    { title: 'Speech writing', objective: 'write a speech for an occasion' },
    { title: 'Figures of speech', objective: 'identify similes, metaphors and personification' },
    { title: 'Report writing', objective: 'write a report of an event' },
    { title: 'Comprehension', objective: 'answer questions on an unseen passage' },
    { title: 'Expository essays', objective: 'explain a process in clear steps' },
  ],
};

const BY_SUBJECT: Record<string, Record<number, NationalTopic[]>> = {
  mathematics: MATHEMATICS,
  'english language': ENGLISH,
  'english studies': ENGLISH,
};

/** The junior secondary year a class name means ("JSS 1", "J.S.S. 2", "Junior Secondary 3"), or null. */
function juniorYear(className: string): number | null {
  const match = /^(?:j\.?\s*s\.?\s*s?\.?|junior\s+secondary(?:\s+school)?)\s*([1-3])$/i.exec(className.trim());
  return match ? Number(match[1]) : null;
}

/** The national topics of a subject and class, week by week; empty when the curriculum has none. */
export function nationalTopics(subjectName: string, className: string): NationalTopic[] {
  const year = juniorYear(className);
  return (year && BY_SUBJECT[subjectName.trim().toLowerCase()]?.[year]) || [];
}
