// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { DetailField, RatingStars } from './StaffDetailParts';

afterEach(cleanup);

describe('staff detail parts', () => {
  it.each([
    [3.6, 4, '3.6 / 5'],
    [1, 1, '1.0 / 5'],
  ])('a rating of %s fills %i stars and reads %s', (value, filled, text) => {
    const { container } = render(<RatingStars value={value} />);
    expect(screen.getByText(text)).toBeTruthy();
    const stars = [...container.querySelectorAll('[aria-hidden="true"]')];
    expect(stars).toHaveLength(5);
    expect(stars.filter((s) => !/empty/.test(s.className))).toHaveLength(filled);
  });

  it('no rating reads "No ratings yet"', () => {
    render(<RatingStars value={null} />);
    expect(screen.getByText('No ratings yet')).toBeTruthy();
  });

  it.each([[undefined], [null], ['']])('a field valued %j reads "Not set"', (value) => {
    render(<DetailField label="Phone" value={value} />);
    expect(screen.getByText('Not set')).toBeTruthy();
  });

  it('a field of 0 shows 0', () => {
    render(<DetailField label="Experience (years)" value={0} />);
    expect(screen.getByText('0')).toBeTruthy();
  });
});
