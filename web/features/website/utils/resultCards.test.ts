import { afterEach, describe, expect, it } from 'vitest';
import { cardAddress, expiryOf, groupedPin, resultCardsCsv, resultCardsPage } from './resultCards';

describe('groupedPin', () => {
  it.each([
    ['1234567812345678', '1234 5678 1234 5678'],
    ['1234567890', '1234 5678 90'],
    ['123456789012', '1234 5678 9012'],
    ['1234', '1234'],
  ])('prints %s as "%s"', (pin, printed) => expect(groupedPin(pin)).toBe(printed));
});

describe('cardAddress', () => {
  it.each([
    ['https://mirevald.qen.site', 'mirevald.qen.site/results'],
    ['http://www.school.edu.ng/', 'www.school.edu.ng/results'],
    ['', ''],
  ])('gives %s as "%s"', (url, line) => expect(cardAddress(url)).toBe(line));
});

describe('resultCardsCsv', () => {
  it('quotes every field, doubles inner quotes and separates rows with a line feed', () => {
    const csv = resultCardsCsv({
      schoolName: 'St. "Mary", Ikeja',
      siteUrl: 'https://mary.qen.site',
      pins: [{ serial: 'S0000000001', pin: '000011112222' }],
    });
    expect(csv).toBe(
      '"School","Website","Serial","PIN"\n"St. ""Mary"", Ikeja","https://mary.qen.site/results","S0000000001","000011112222"',
    );
  });

  it('keeps a school name that starts a formula from being run, and leaves the website empty without a site', () => {
    const csv = resultCardsCsv({ schoolName: '=HYPERLINK("x")', siteUrl: '', pins: [{ serial: '-S1', pin: '1' }] });
    expect(csv.split('\n')[1]).toBe(`"'=HYPERLINK(""x"")","","'-S1","1"`);
  });
});

describe('resultCardsPage', () => {
  it('escapes the school name and prints grouped PINs with the address line', () => {
    const page = resultCardsPage({
      schoolName: 'A<b>&C',
      siteUrl: 'https://abc.qen.site',
      pins: [{ serial: 'S1', pin: '123456789012' }],
    }).toString();
    expect(page).toContain('A&lt;b&gt;&amp;C');
    expect(page).not.toContain('<b>');
    expect(page).toContain('PIN: 1234 5678 9012');
    expect(page).toContain('abc.qen.site/results');
    expect(page).toContain('<title>Result cards</title>');
  });

  it('leaves the address line out without a site', () => {
    const page = resultCardsPage({ schoolName: 'A', siteUrl: '', pins: [{ serial: 'S1', pin: '1' }] }).toString();
    expect(page).not.toContain('/results');
  });
});

describe('expiryOf', () => {
  const zone = process.env.TZ;
  afterEach(() => {
    process.env.TZ = zone;
  });

  it.each([
    // An hour ahead of UTC: the same day, an hour earlier.
    ['Africa/Lagos', '2026-03-10T22:59:59.000Z'],
    // Fourteen hours ahead: the end of the day falls on the morning of that day in UTC.
    ['Pacific/Kiritimati', '2026-03-10T09:59:59.000Z'],
  ])('sends the day’s 23:59:59 in %s as %s', (tz, expected) => {
    process.env.TZ = tz;
    expect(expiryOf('2026-03-10')).toBe(expected);
  });

  it('gives null without a day', () => expect(expiryOf('')).toBeNull());
});
