import { describe, expect, it } from 'vitest';
import { matchStudentByName, parseVoiceAttendance, unmatchedText, type VoiceStudent } from './voiceAttendance';

const s = (id: string, firstName: string, lastName: string): VoiceStudent => ({ id, firstName, lastName });
const ADA = s('ada', 'Ada', 'Obi');
const JOHN = s('john', 'John', 'Okafor');
const MARY = s('mary', 'Mary', 'Eze');
const PETER = s('peter', 'Peter', 'Bala');
const MUSA = s('musa', 'Musa', 'Garba');
const MUSA2 = s('musa2', 'Musa', 'Ibrahim');
const CLASS = [ADA, JOHN, MARY, PETER, MUSA];

const statuses = (transcript: string, students: VoiceStudent[] = CLASS) =>
  parseVoiceAttendance(transcript, students).intents.map((i) => `${i.studentId}:${i.status}`);

describe('parseVoiceAttendance', () => {
  it.each<[string, string, VoiceStudent[], string[]]>([
    [
      'the whole class with exceptions',
      'Everyone is present except Ada Obi and Musa who are absent.',
      CLASS,
      ['ada:ABSENT', 'musa:ABSENT', 'john:PRESENT', 'mary:PRESENT', 'peter:PRESENT'],
    ],
    [
      'an exception named twice keeps one place',
      'Everybody present except Ada and Ada Obi who is late',
      CLASS,
      ['ada:LATE', 'john:PRESENT', 'mary:PRESENT', 'peter:PRESENT', 'musa:PRESENT'],
    ],
    [
      'exceptions without a status word take the class status',
      'All absent except John',
      CLASS,
      ['john:ABSENT', 'ada:ABSENT', 'mary:ABSENT', 'peter:ABSENT', 'musa:ABSENT'],
    ],
    [
      'the class is late',
      'The class is late',
      CLASS,
      ['ada:LATE', 'john:LATE', 'mary:LATE', 'peter:LATE', 'musa:LATE'],
    ],
    [
      'three clauses',
      'Mark John present, Mary absent and Peter late',
      CLASS,
      ['john:PRESENT', 'mary:ABSENT', 'peter:LATE'],
    ],
    ['no split after "here"', 'John here and Mary absent', CLASS, ['john:PRESENT']],
    ['a clause without a status word', 'John, Mary present', CLASS, ['mary:PRESENT']],
    ['the last mention wins', 'John absent, John present', CLASS, ['john:PRESENT']],
    ['linking verbs are dropped', 'Mary was away, Peter is out', CLASS, ['mary:ABSENT', 'peter:ABSENT']],
    ['the later mention moves to the end', 'John absent, Mary late, John in', CLASS, ['mary:LATE', 'john:PRESENT']],
    ['punctuation only', ' ?! . ', CLASS, []],
    ['nothing at all', '', CLASS, []],
  ])('%s', (_case, transcript, students, expected) => {
    expect(statuses(transcript, students)).toEqual(expected);
  });

  it('lists an ambiguous Musa and gives both Musas the class status', () => {
    const result = parseVoiceAttendance('Everyone is present except Ada Obi and Musa who are absent.', [
      ...CLASS,
      MUSA2,
    ]);
    expect(result.intents.map((i) => `${i.studentId}:${i.status}`)).toEqual([
      'ada:ABSENT',
      'john:PRESENT',
      'mary:PRESENT',
      'peter:PRESENT',
      'musa:PRESENT',
      'musa2:PRESENT',
    ]);
    expect(result.unmatched).toEqual([{ fragment: 'musa', reason: 'ambiguous', candidates: [MUSA, MUSA2] }]);
    expect(unmatchedText(result.unmatched)).toBe('Couldn\'t match: "musa" (ambiguous — say full name)');
  });

  it.each<[string, string, string[]]>([
    ['a clause without a status word', 'John, Mary present', ['john']],
    ['a name nobody has', 'Zainab absent', ['zainab']],
    ['a status without a name', 'is absent, Mary present', ['is absent']],
  ])('reports %s as not found', (_case, transcript, fragments) => {
    const { unmatched } = parseVoiceAttendance(transcript, CLASS);
    expect(unmatched).toEqual(fragments.map((fragment) => ({ fragment, reason: 'not-found' })));
  });

  it('names each intent by first and last name', () => {
    expect(parseVoiceAttendance('Mary present', CLASS).intents).toEqual([
      { studentId: 'mary', status: 'PRESENT', name: 'Mary Eze' },
    ]);
  });
});

describe('matchStudentByName', () => {
  const ANN = s('ann', 'Ann', 'Bello');
  const ANNABEL = s('annabel', 'Annabel', 'Okoro');
  it.each<[string, string, VoiceStudent[], unknown]>([
    ['Ann against Annabel Okoro: the one first name Ann', 'Ann', [ANN, ANNABEL], { student: ANN }],
    ['the full name', ' ADA OBI ', CLASS, { student: ADA }],
    ['the one full name that begins so', 'pet', CLASS, { student: PETER }],
    ['a last name', 'eze', CLASS, { student: MARY }],
    ['two first names alike', 'musa', [MUSA, MUSA2], { candidates: [MUSA, MUSA2] }],
    ['two beginnings, no name equal', 'an', [ANN, ANNABEL], { candidates: [ANN, ANNABEL] }],
    ['nobody', 'zainab', CLASS, null],
    ['an empty fragment', '  ', CLASS, null],
  ])('%s', (_case, fragment, students, expected) => {
    expect(matchStudentByName(fragment, students)).toEqual(expected);
  });
});
