import { describe, expect, it } from 'vitest';
import {
  directReportChips,
  emptyNewNonTeachingStaffForm,
  equipmentFields,
  equipmentRows,
  licenseFields,
  midnightUtc,
  needsConnectionToSave,
  newNonTeachingStaffInput,
  newNonTeachingStaffProblem,
  createdStaffMessage,
  supervisionFields,
  supervisionFormOf,
  supervisorCandidates,
  toggleReport,
} from './nonTeachingStaff';

const filled = () => ({
  ...emptyNewNonTeachingStaffForm(),
  firstName: ' Ama ',
  lastName: ' Boateng ',
  email: ' Ama.B@School.Example ',
  role: 'BURSAR',
  roleCategory: 'ADMINISTRATIVE',
});

describe('new non-teaching staff form', () => {
  it.each([
    ['names missing', { firstName: ' ' }, 'First and last name are required.'],
    ['e-mail missing', { email: '' }, 'Email is required.'],
    ['role missing', { role: '' }, 'Role is required.'],
    ['category missing', { roleCategory: '' }, 'Role category is required.'],
    // Refused here as the server refuses it, not after an offline save was queued.
    ['e-mail without a domain', { email: 'ama@school' }, 'Enter a valid e-mail address.'],
    ['negative experience', { experienceYears: '-1' }, 'Experience must be a number of 0 or more.'],
    ['first failure wins', { lastName: '', role: '' }, 'First and last name are required.'],
    ['complete', {}, null],
  ])('%s', (_, change, problem) => {
    expect(newNonTeachingStaffProblem({ ...filled(), ...change })).toBe(problem);
  });

  it('sends trimmed names, a lower-cased e-mail and nothing empty', () => {
    expect(newNonTeachingStaffInput(filled(), 'school1')).toEqual({
      school: 'school1',
      firstName: 'Ama',
      lastName: 'Boateng',
      email: 'ama.b@school.example',
      role: 'BURSAR',
      roleCategory: 'ADMINISTRATIVE',
      employmentType: 'FULL_TIME',
    });
  });

  it.each([
    ['date of birth at midnight UTC', { dob: '2001-03-04' }, 'dob', '2001-03-04T00:00:00.000Z'],
    ['employment date the same way', { employmentDate: '2020-09-01' }, 'employmentDate', '2020-09-01T00:00:00.000Z'],
    ['numbers as numbers', { salary: '1200', experienceYears: '0' }, 'salary', 1200],
    ['experience of zero kept', { experienceYears: '0' }, 'experienceYears', 0],
    ['a trimmed title', { title: ' Mrs ' }, 'title', 'Mrs'],
    ['a supervisor id', { supervisor: 'abc' }, 'supervisor', 'abc'],
  ])('%s', (_, change, key, value) => {
    expect(newNonTeachingStaffInput({ ...filled(), ...change }, null)[key]).toEqual(value);
  });

  it('sends the address whole with an empty zip once any part is filled, and the contact whole', () => {
    const form = filled();
    form.address.city = 'Accra';
    form.emergencyContact.phone = '055';
    const input = newNonTeachingStaffInput(form, null);
    expect(input.address).toEqual({ street: '', city: 'Accra', state: '', country: '', zip: '' });
    expect(input.emergencyContact).toEqual({ name: '', relationship: '', phone: '055', email: '' });
    expect(newNonTeachingStaffInput(filled(), null)).not.toHaveProperty('address');
  });

  it.each([['2001-02-30'], ['04/03/2001'], ['']])('%j is no date', (text) => {
    expect(midnightUtc(text)).toBeNull();
  });
});

describe('supervision', () => {
  const staff = [
    { id: 'a', firstName: 'Kofi', lastName: 'Mensah', staffType: 'Teacher' },
    { id: 'b', firstName: 'Ama', lastName: 'Boateng', staffType: 'NonTeachingStaff' },
    { id: 'c', firstName: 'Yaw', lastName: 'Owusu' },
    { firstName: 'No', lastName: 'Id' },
  ];
  const candidates = supervisorCandidates(staff);

  it('offers staff with an id, teachers tagged', () => {
    expect(candidates).toEqual([
      { id: 'a', label: 'Kofi Mensah (Teacher)' },
      { id: 'b', label: 'Ama Boateng' },
      { id: 'c', label: 'Yaw Owusu' },
    ]);
  });

  it.each([
    ['the person and their supervisor are not offered', 'b', 'a', [], [['c', false]]],
    [
      'a report stays marked',
      'b',
      '',
      ['c'],
      [
        ['a', false],
        ['c', true],
      ],
    ],
    ['a supervisor already a report keeps the id but is not offered', 'b', 'c', ['c'], [['a', false]]],
  ])('%s', (_, self, supervisor, reports, chips) => {
    expect(directReportChips(candidates, self, supervisor, reports).map((c) => [c.id, c.marked])).toEqual(chips);
  });

  it('fills the section from the shown record and always sends the supervisor and the team', () => {
    const form = supervisionFormOf({
      role: 'DRIVER',
      shift: null,
      supervisor: { id: 'a', firstName: 'Kofi' },
      subordinates: [{ id: 'c' }, { firstName: 'No id' }],
    });
    expect(form).toEqual({
      role: 'DRIVER',
      roleCategory: '',
      department: '',
      shift: '',
      supervisor: 'a',
      subordinates: ['c'],
    });
    expect(supervisionFields(form)).toEqual({ role: 'DRIVER', supervisor: 'a', subordinates: ['c'] });
    expect(supervisionFields({ ...form, supervisor: '', subordinates: [] })).toMatchObject({
      supervisor: null,
      subordinates: [],
    });
  });

  it('toggles a report in and out', () => {
    expect(toggleReport(['a'], 'c')).toEqual(['a', 'c']);
    expect(toggleReport(['a', 'c'], 'a')).toEqual(['c']);
  });

  it.each([
    [{ supervisor: null }, true],
    [{ subordinates: [] }, true],
    [{ shift: 'NIGHT' }, false],
  ])('%j needs a connection: %s', (fields, expected) => {
    expect(needsConnectionToSave(fields)).toBe(expected);
  });
});

describe('the creation toast', () => {
  it.each([
    [
      { firstName: 'Esi', lastName: 'Mensah', firstPassword: 'Xy7kQ2mN4pRt' },
      'Esi Mensah was added. Their first password is Xy7kQ2mN4pRt — ask them to change it on first login.',
    ],
    // An answer without a password never tells the last-name rule.
    [{ firstName: 'Esi', lastName: 'Mensah', firstPassword: null }, 'Esi Mensah was added.'],
  ])('%j', (created, text) => {
    expect(createdStaffMessage(created)).toBe(text);
  });
});

describe('equipment and licence', () => {
  it('drops rows without a name and leaves empty parts out', () => {
    const rows = [
      { key: '1', name: ' Radio ', serialNumber: 'R-1', assignedDate: '2026-01-05' },
      { key: '2', name: '  ', serialNumber: 'ONLY-SERIAL', assignedDate: '' },
      { key: '3', name: 'Keys', serialNumber: '', assignedDate: '' },
    ];
    expect(equipmentFields(rows)).toEqual([
      { name: 'Radio', serialNumber: 'R-1', assignedDate: '2026-01-05' },
      { name: 'Keys' },
    ]);
  });

  it('rebuilds rows from the record, keyed by id or a fresh key', () => {
    const rows = equipmentRows([
      { id: 'e1', name: 'Van', serialNumber: null, assignedDate: '2026-02-03T10:00:00.000Z' },
      { name: 'Torch' },
    ]);
    expect(rows[0]).toEqual({ key: 'e1', name: 'Van', serialNumber: '', assignedDate: '2026-02-03' });
    expect(rows[1].key).toBeTruthy();
    expect(rows[1].key).not.toBe(equipmentRows([{ name: 'Torch' }])[0].key);
    expect(equipmentRows(null)).toEqual([]);
  });

  it('sends the licence parts that are filled', () => {
    expect(licenseFields({ number: 'DL-1', type: '', expiryDate: '2027-01-01' })).toEqual({
      number: 'DL-1',
      expiryDate: '2027-01-01',
    });
  });
});
