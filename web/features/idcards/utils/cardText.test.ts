import { describe, expect, it } from 'vitest';
import { DEFAULT_ID_CARD_SETTINGS, type IdCardSettings } from './cardSettings';
import {
  backBlocks,
  cardFields,
  cardFileSlugs,
  cardName,
  documentTitle,
  medicalLine,
  nameCase,
  schoolAddress,
  themeColour,
  type CardSchool,
  type IdCard,
} from './cardText';

const school: CardSchool = {
  id: 's1',
  name: 'Mirevald College',
  phone: '0803 000 1111',
  address: { street: '12 allen avenue', city: 'IKEJA', state: '' },
};
const student = (overrides: Partial<IdCard> = {}): IdCard => ({
  id: 'st1',
  firstName: 'ada',
  lastName: 'obi',
  ...overrides,
});
const staff = (overrides: Partial<IdCard> = {}): IdCard => ({
  id: 'sf1',
  kind: 'staff',
  firstName: 'Tunde',
  lastName: 'Bello',
  ...overrides,
});
const design = (overrides: Partial<IdCardSettings> = {}): IdCardSettings => ({
  ...DEFAULT_ID_CARD_SETTINGS,
  ...overrides,
});

describe('nameCase', () => {
  it.each([
    ["mary-jane o'neil", "Mary-Jane O'Neil"],
    ['  ADÉỌLÁ  okonkwọ ', 'Adéọlá  Okonkwọ'],
    ['ọlá', 'Ọlá'],
    ['', ''],
    [null, ''],
  ])('%j reads %j', (given, printed) => {
    expect(nameCase(given)).toBe(printed);
  });
});

describe('cardName', () => {
  it.each<[string, IdCard, string]>([
    ['a student', student(), 'Ada Obi'],
    ['a student title is never printed', student({ title: 'Miss' }), 'Ada Obi'],
    ['a staff member with a title', staff({ title: ' Dr ' }), 'Dr Tunde Bello'],
    ['a staff member with a blank title, whatever the sex', staff({ title: '  ', sex: 'MALE' }), 'Tunde Bello'],
  ])('%s', (_, card, name) => {
    expect(cardName(card)).toBe(name);
  });
});

describe('cardFields', () => {
  it('gives a student the admission number in capitals, then class and house', () => {
    expect(cardFields(student({ studentId: 'mv/01', classLabel: 'JSS 1 A', house: 'blue house' }))).toEqual({
      first: { label: 'Student ID', value: 'MV/01' },
      pair: [
        { label: 'Class', value: 'JSS 1 A' },
        { label: 'House', value: 'Blue House' },
      ],
    });
  });

  it('leaves out fields without a value', () => {
    expect(cardFields(student({ classLabel: 'SS 2' }))).toEqual({
      first: null,
      pair: [{ label: 'Class', value: 'SS 2' }],
    });
    expect(cardFields(staff({ roleLabel: 'Bursar' }))).toEqual({ first: { label: 'Role', value: 'Bursar' }, pair: [] });
  });
});

describe('themeColour', () => {
  it.each([
    ['#1F6FEB', '#1F6FEB'],
    ['#1f6', '#0d9488'],
    ['#1f6f', '#0d9488'],
    ['1f6feb', '#0d9488'],
    ['#1f6febaa', '#0d9488'],
    [null, '#0d9488'],
  ])('%j gives %s', (given, colour) => {
    expect(themeColour({ branding: { themeColor: given } })).toBe(colour);
  });
});

describe('the back', () => {
  it('returns the card to the school address and phone, or to the return note instead', () => {
    expect(schoolAddress(school)).toBe('12 Allen Avenue, Ikeja');
    expect(backBlocks(student(), school, design())).toEqual([
      {
        heading: 'If found, please return to',
        strong: 'Mirevald College',
        lines: ['12 Allen Avenue, Ikeja', '0803 000 1111'],
      },
    ]);
    expect(backBlocks(student(), school, design({ returnNote: '  Gate house, 8am–4pm ' }))[0].lines).toEqual([
      'Gate house, 8am–4pm',
    ]);
  });

  it.each<[string, IdCard, Partial<IdCardSettings>, string[]]>([
    [
      'nothing turned on',
      student({ guardianName: 'a', bloodType: 'O+' }),
      { showReturnNotice: false, showGuardian: false },
      [],
    ],
    [
      'a guardian with only a phone',
      student({ guardianPhone: '0801' }),
      { showReturnNotice: false },
      ['Emergency contact'],
    ],
    [
      'a guardian turned off',
      student({ guardianName: 'Ngozi Obi' }),
      { showReturnNotice: false, showGuardian: false },
      [],
    ],
    ['no guardian to print', student(), { showReturnNotice: false }, []],
    [
      "a staff member's own contact",
      staff({ emergencyName: 'Kemi', guardianName: 'x' }),
      { showReturnNotice: false },
      ['Emergency contact'],
    ],
    ['medical without details', student(), { showReturnNotice: false, showMedical: true }, []],
    ['medical off', student({ genotype: 'AA' }), { showReturnNotice: false }, []],
    ['medical on', student({ genotype: 'AA' }), { showReturnNotice: false, showMedical: true }, ['Medical']],
    ['a blank validity', student(), { showReturnNotice: false, validUntil: '   ' }, []],
    [
      'all of them, in order',
      student({ guardianName: 'ngozi obi', bloodType: 'O+' }),
      { showMedical: true, validUntil: 'July 2027' },
      ['If found, please return to', 'Emergency contact', 'Medical', 'Valid until'],
    ],
  ])('%s', (_, card, overrides, headings) => {
    expect(backBlocks(card, school, design(overrides)).map((b) => b.heading)).toEqual(headings);
  });

  it('prints the contact in name case and the validity as its strong line', () => {
    const blocks = backBlocks(
      student({ guardianName: 'ngozi obi', guardianPhone: ' 0801 ' }),
      school,
      design({
        showReturnNotice: false,
        validUntil: ' July 2027 ',
      }),
    );
    expect(blocks).toEqual([
      { heading: 'Emergency contact', strong: 'Ngozi Obi', lines: ['0801'] },
      { heading: 'Valid until', strong: 'July 2027', lines: [] },
    ]);
  });

  it.each([
    [{ bloodType: 'O+', genotype: 'AA' }, 'Blood group O+   Genotype AA'],
    [{ genotype: 'AA' }, 'Genotype AA'],
    [{ bloodType: 'B-' }, 'Blood group B-'],
    [{ bloodType: ' ', genotype: null }, ''],
  ])('the medical line of %j reads %j', (details, line) => {
    expect(medicalLine(student(details))).toBe(line);
  });
});

describe('documentTitle', () => {
  it.each<[IdCard[], string]>([
    [[staff(), staff()], 'Staff ID cards'],
    [[staff(), student()], 'Student ID cards'],
    [[], 'Student ID cards'],
  ])('%#', (cards, title) => {
    expect(documentTitle(cards)).toBe(title);
  });
});

describe('cardFileSlugs', () => {
  it.each<[string, IdCard[], string[]]>([
    [
      'one admission number twice',
      [student({ studentId: 'S/01' }), student({ studentId: 's/01' })],
      ['S-01', 'S-01-2'],
    ],
    [
      'two nameless Ada Obi',
      [student({ firstName: 'Ada', lastName: 'Obi' }), student({ firstName: 'Ada', lastName: 'Obi' })],
      ['Ada-Obi', 'Ada-Obi-2'],
    ],
    [
      'no name or number',
      [student({ firstName: '', lastName: '' }), staff({ firstName: null, lastName: null })],
      ['student', 'staff'],
    ],
    [
      'odd characters and edges',
      [student({ studentId: ' ../MV 01!! ' }), student({ firstName: "O'Neil", lastName: 'Adéọlá' })],
      ['MV-01', 'O-Neil-Adéọlá'],
    ],
    [
      'three of a kind',
      [student({ studentId: 'A' }), student({ studentId: 'a' }), student({ studentId: 'A' })],
      ['A', 'A-2', 'A-3'],
    ],
  ])('%s', (_, cards, stems) => {
    expect(cardFileSlugs(cards)).toEqual(stems);
  });
});
