import { describe, expect, it } from 'vitest';
import { analyticsSectionsCsv } from './analyticsSectionsCsv';

describe('analyticsSectionsCsv', () => {
  it('writes tiles, bests and every chart point, then the filter, with figures as numbers', () => {
    const text = analyticsSectionsCsv(
      [
        {
          title: 'Fees and finance',
          tiles: [
            { label: 'Collected', value: '₦1,250', figure: 1250, hint: 'This term' },
            { label: 'Rate', value: '—' },
          ],
          bests: [
            { label: 'Top class', name: 'JSS 1 A', value: '90%', tone: 'best' },
            { label: 'Lowest', name: 'SS 1, B', value: '40%', tone: 'worst' },
            { label: 'Owes the most', name: 'Ada', value: '₦30,000', figure: 30000, tone: 'worst' },
          ],
          charts: [
            {
              type: 'bar',
              title: 'By week',
              labels: ['W1', 'W2'],
              series: [
                { label: 'In', data: [1, 2] },
                { label: 'Out', data: [3] },
              ],
            },
          ],
        },
        { title: 'Empty' },
      ],
      '2024/2025 · First Term',
    );
    expect(text.split('\r\n')).toEqual([
      'Section,Kind,Item,Value,Note',
      'Fees and finance,Number,Collected,1250,This term',
      'Fees and finance,Number,Rate,,',
      'Fees and finance,Best,Top class,JSS 1 A,90%',
      'Fees and finance,Needs attention,Lowest,"SS 1, B",40%',
      'Fees and finance,Needs attention,Owes the most,Ada,30000',
      'Fees and finance,By week,W1,1,In',
      'Fees and finance,By week,W1,3,Out',
      'Fees and finance,By week,W2,2,In',
      'Fees and finance,By week,W2,0,Out',
      ',,Filter,2024/2025 · First Term,',
    ]);
  });

  it('ends with an empty filter when none is given', () => {
    expect(analyticsSectionsCsv([])).toBe('Section,Kind,Item,Value,Note\r\n,,Filter,,');
  });
});
