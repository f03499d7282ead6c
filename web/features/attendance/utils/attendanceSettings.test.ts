import { describe, expect, it } from 'vitest';
import { attendanceSetupForm, STAFF_RULE_DEFAULTS, STUDENT_RULE_DEFAULTS } from './attendanceSetupForm';
import { accuracyNote, DEFAULT_MAP_CENTER, editCoordinate } from './schoolLocation';
import {
  FALLBACK_TIMEZONES,
  hasSchoolLocation,
  offersRepConfirmation,
  offersRequireChoice,
  policyForm,
  proofAvailable,
  proofExplanation,
  timeZoneOptions,
  toggleMethod,
} from './teacherPolicy';

describe('the set-up step form', () => {
  it('starts a new school on the defaults, without a location', () => {
    expect(attendanceSetupForm({ id: 's1' })).toEqual({
      markAttendanceSettings: {
        markLateAfter: '8:00 AM',
        markAbsentAfter: '10:00 AM',
        closeTime: '3:00 PM',
        maxAbsentDays: 10,
      },
      staffAttendanceSettings: {
        markLateAfter: '7:40 AM',
        markAbsentAfter: '10:00 AM',
        closeTime: '3:00 PM',
        maxAbsentDays: 10,
        enabled: false,
        geofencingEnabled: false,
        radiusMeters: 100,
      },
      location: null,
    });
  });

  it("lays the school's stored rules over the defaults, dropping type names and empty values, without sharing them", () => {
    const stored = { markLateAfter: '7:30 AM', closeTime: null, gateEnabled: true, __typename: 'Mark' };
    const school = { markAttendanceSettings: stored, staffAttendanceSettings: { enabled: true, radiusMeters: 250 } };
    const form = attendanceSetupForm(school);
    expect(form.markAttendanceSettings).toEqual({
      ...STUDENT_RULE_DEFAULTS,
      markLateAfter: '7:30 AM',
      gateEnabled: true,
    });
    expect(form.staffAttendanceSettings).toEqual({ ...STAFF_RULE_DEFAULTS, enabled: true, radiusMeters: 250 });
    form.markAttendanceSettings.markLateAfter = '9:00 AM';
    expect(stored.markLateAfter).toBe('7:30 AM');
  });

  it.each([
    ['both coordinates', { latitude: 6.5, longitude: 3.3 }, { latitude: 6.5, longitude: 3.3 }],
    ['a missing longitude', { latitude: 6.5, longitude: null }, null],
    ['none', null, null],
  ])('takes the location with %s', (_, location, expected) => {
    expect(attendanceSetupForm({ location }).location).toEqual(expected);
  });
});

describe('the location fields', () => {
  it.each([
    [
      'emptied latitude keeps the longitude',
      { latitude: 6.5, longitude: 3.3 },
      'latitude',
      '',
      { latitude: null, longitude: 3.3 },
    ],
    ['typed longitude', { latitude: 6.5, longitude: 3.3 }, 'longitude', '3.41', { latitude: 6.5, longitude: 3.41 }],
    [
      'typed without a value takes the default centre',
      null,
      'latitude',
      '6.4',
      { latitude: 6.4, longitude: DEFAULT_MAP_CENTER.longitude },
    ],
  ] as const)('%s', (_, value, field, text, expected) => {
    expect(editCoordinate(value, field, text)).toEqual(expected);
  });

  it.each([
    [
      1200,
      "Detected accurate to within ~1200m. That's coarse (common on desktops without GPS) — drag the pin or zoom in to fine-tune.",
      true,
    ],
    [300, 'Detected accurate to within ~300m.', false],
    [12.4, 'Detected accurate to within ~12m.', false],
  ])('an accuracy of %s m', (accuracy, text, coarse) => {
    expect(accuracyNote(accuracy)).toEqual({ text, coarse });
  });
});

describe('the teacher check-in policy form', () => {
  it.each([
    ['QR and a class rep', ['QR', 'CLASS_REP'], false, true],
    ['QR and a classroom screen', ['QR', 'CLASS_DEVICE_CODE'], true, false],
    ['the grounds, QR and a rep', ['GEOFENCE_DEVICE', 'QR', 'CLASS_REP'], true, true],
    ['nothing', [], false, false],
  ])('%s', (_, methods, require, rep) => {
    expect(offersRequireChoice(methods)).toBe(require);
    expect(offersRepConfirmation(methods)).toBe(rep);
  });

  it.each([
    ['latitude 0', { latitude: 0, longitude: 3.3 }, false],
    ['longitude 0', { latitude: 6.5, longitude: 0 }, false],
    ['a missing coordinate', { latitude: 6.5, longitude: null }, false],
    ['none', null, false],
    ['a real place', { latitude: 6.5, longitude: 3.3 }, true],
  ])('a school at %s can tick the grounds check: %s', (_, location, allowed) => {
    expect(hasSchoolLocation(location)).toBe(allowed);
    expect(proofAvailable('GEOFENCE_DEVICE', hasSchoolLocation(location))).toBe(allowed);
    expect(
      proofExplanation('GEOFENCE_DEVICE', allowed).startsWith(
        "Set the school's location under Attendance Settings first. ",
      ),
    ).toBe(!allowed);
    expect(proofAvailable('QR', false)).toBe(true);
  });

  it('keeps the offered order whatever order proofs are ticked in', () => {
    expect(toggleMethod(['CLASS_REP'], 'QR', true)).toEqual(['QR', 'CLASS_REP']);
    expect(toggleMethod(['QR', 'CLASS_REP'], 'QR', false)).toEqual(['CLASS_REP']);
  });

  it('fills a stored policy over the defaults and drops unknown proofs', () => {
    expect(policyForm(null)).toEqual({
      methods: [],
      require: 'ALL',
      graceMinutes: 10,
      checkInOpensMinutesBefore: 5,
      requireRepConfirmation: false,
    });
    expect(policyForm({ methods: ['CLASS_REP', 'SELFIE', 'QR'], require: 'ANY', graceMinutes: 0 })).toMatchObject({
      methods: ['QR', 'CLASS_REP'],
      require: 'ANY',
      graceMinutes: 0,
      checkInOpensMinutesBefore: 5,
    });
  });

  it.each([
    ['a platform without a list', 'Africa/Lagos', null, [...FALLBACK_TIMEZONES]],
    [
      'a stored zone missing from the fallback, offered first',
      'Europe/London',
      null,
      ['Europe/London', ...FALLBACK_TIMEZONES],
    ],
    ["the platform's list", 'Africa/Accra', ['Africa/Accra', 'Europe/Paris'], ['Africa/Accra', 'Europe/Paris']],
    ['no stored zone', null, ['UTC'], ['UTC']],
  ])('time zones on %s', (_, stored, platform, expected) => {
    expect(timeZoneOptions(stored, platform)).toEqual(expected);
  });
});
