/**
 * Each library the page carries, tried once in the test build ("/library-check"): a row per library
 * says "pass" or "fail" with what was seen. The browser test reads the rows under the page's
 * Content-Security-Policy, so a library that needs eval or a network fetch shows up here. The
 * document rows are `DocumentLibraryChecks`', the check harness `libraryCheckHarness`.
 */
import { useRef, useState, type ReactNode } from 'react';
import { Activity } from 'react-feather';
import styled from 'styled-components';
import { Bar, BarChart, XAxis, YAxis } from 'recharts';
import chunk from 'lodash/chunk';
import sortBy from 'lodash/sortBy';
import { Chart } from '@/core/ui/charts/Chart';
import { qrCodeDataUrl } from '@/core/ui/images/qrCode';
import { SectionBoundary } from '@/core/ui/kit/SectionBoundary';
import { Slider } from '@/core/ui/kit/Slider';
import { NO_TILES_NOTICE, PlaceMap } from '@/core/ui/maps/PlaceMap';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import { RichTextView } from '@/core/ui/richText/RichTextView';
import { sanitizeHtml } from '@/core/ui/richText/sanitizeHtml';
import { PdfChecks, ReactPdfCheck, SheetCheck, WordCheck } from './DocumentLibraryChecks';
import {
  LIBRARIES,
  expectThat,
  inked,
  useCheck,
  waitFor,
  type Library,
  type Outcome,
  type Report,
} from './libraryCheckHarness';

const EDITOR_START = '<p>Area: <span data-type="inline-math" data-latex="\\pi r^2"></span> square units</p>';
const HOSTILE =
  '<p onclick="alert(1)">Hi<script>alert(2)</script><a href="javascript:alert(3)">link</a><img src="x" onerror="alert(4)"><style>body{display:none}</style></p>';

function RichTextCheck({ report }: { report: Report }) {
  const box = useRef<HTMLDivElement>(null);
  const [html, setHtml] = useState(EDITOR_START);
  useCheck('Tiptap', report, async () => {
    const editor = await waitFor('the editor', () =>
      box.current?.querySelector<HTMLElement>('.ProseMirror[contenteditable="true"]'),
    );
    await waitFor('the formula in the editor', () => editor.querySelector('.katex'));
    return 'editor up, formula node shown';
  });
  useCheck('KaTeX', report, async () => {
    const view = await waitFor('the view', () => box.current?.querySelector<HTMLElement>('[data-check="view"]'));
    const math = await waitFor('the typeset formula', () => view.querySelector('.katex-html'));
    expectThat((math.textContent ?? '').includes('π'), `typeset "${math.textContent}"`);
    return 'π r² typeset in the editor and in the sanitised view';
  });
  useCheck('DOMPurify', report, async () => {
    const clean = sanitizeHtml(HOSTILE);
    for (const bad of ['onclick', '<script', 'javascript:', 'onerror', '<style']) {
      expectThat(!clean.includes(bad), `"${bad}" survived: ${clean}`);
    }
    expectThat(clean.includes('Hi') && clean.includes('link'), `text lost: ${clean}`);
    return `hostile HTML cleaned to ${clean}`;
  });
  return (
    <div ref={box}>
      <RichTextEditor label="Check note" state={EDITOR_START} onChange={setHtml} />
      <div data-check="view">
        <RichTextView html={html} />
      </div>
    </div>
  );
}

const SCORES = [
  { subject: 'Maths', score: 78 },
  { subject: 'English', score: 64 },
  { subject: 'Science', score: 91 },
];

function ChartChecks({ report }: { report: Report }) {
  const rechartsBox = useRef<HTMLDivElement>(null);
  const chartJsBox = useRef<HTMLDivElement>(null);
  useCheck('recharts', report, async () => {
    await waitFor(
      'three bars',
      () => rechartsBox.current?.querySelectorAll('.recharts-bar-rectangle path').length === 3,
    );
    return 'bar chart drawn with 3 bars';
  });
  useCheck('Chart.js', report, async () => {
    const canvas = await waitFor('the chart canvas', () => chartJsBox.current?.querySelector('canvas'));
    await waitFor('a drawn chart', () => canvas.width > 0 && inked(canvas));
    return `chart drawn on a ${canvas.width}×${canvas.height} canvas`;
  });
  return (
    <>
      <div ref={rechartsBox}>
        <BarChart width={320} height={180} data={SCORES}>
          <XAxis dataKey="subject" />
          <YAxis />
          <Bar dataKey="score" fill="#1565c0" isAnimationActive={false} />
        </BarChart>
      </div>
      <div ref={chartJsBox} style={{ width: 320 }}>
        <Chart
          type="line"
          aria-label="Scores"
          role="img"
          data={{
            labels: SCORES.map((s) => s.subject),
            datasets: [{ label: 'Score', data: SCORES.map((s) => s.score) }],
          }}
          options={{ animation: false }}
        />
      </div>
    </>
  );
}

function MapCheck({ report }: { report: Report }) {
  const box = useRef<HTMLDivElement>(null);
  useCheck('Leaflet', report, async () => {
    await waitFor('two places', () => box.current?.querySelectorAll('path.leaflet-interactive').length === 2);
    expectThat(box.current!.querySelectorAll('img.leaflet-tile').length === 0, 'a tile was requested');
    expectThat((box.current!.textContent ?? '').includes(NO_TILES_NOTICE), 'the map does not say it has no tiles');
    return 'two places drawn, no tiles, notice shown';
  });
  return (
    <div ref={box} style={{ width: 360 }}>
      <PlaceMap
        height={200}
        places={[
          { id: 'main', name: 'Main campus', lat: 6.4541, lng: 3.3947 },
          { id: 'annex', name: 'Sports annex', lat: 6.4612, lng: 3.4021 },
        ]}
      />
    </div>
  );
}

function QrCheck({ report }: { report: Report }) {
  const [src, setSrc] = useState('');
  useCheck('qrcode', report, async () => {
    const url = await qrCodeDataUrl('https://school.example/verify/ADM-0001', 160);
    expectThat(url.startsWith('data:image/png;base64,'), 'not a PNG');
    const image = new Image();
    image.src = url;
    await image.decode();
    setSrc(url);
    return `${image.naturalWidth}×${image.naturalHeight} PNG`;
  });
  return src ? <img src={src} alt="QR code" /> : null;
}

const Badge = styled.span<{ $tone: string }>`
  color: ${(p) => p.$tone};
`;

function Thrower(): ReactNode {
  throw new Error('planted fault');
}

function SmallLibraryChecks({ report }: { report: Report }) {
  const box = useRef<HTMLDivElement>(null);
  useCheck('lodash', report, async () => {
    const rows = chunk(sortBy(SCORES, 'score'), 2);
    expectThat(rows.length === 2 && rows[0][0].subject === 'English', JSON.stringify(rows));
    return 'chunk and sortBy answer as expected';
  });
  useCheck('react-feather', report, async () => {
    await waitFor('the icon', () => box.current?.querySelector('[data-check="icon"] svg polyline'));
    return 'icon drawn';
  });
  useCheck('styled-components', report, async () => {
    const badge = await waitFor('the badge', () => box.current?.querySelector<HTMLElement>('[data-check="badge"]'));
    const colour = await waitFor('its colour', () => getComputedStyle(badge).color === 'rgb(0, 128, 0)' && 'green');
    return `styled text is ${colour}`;
  });
  useCheck('react-error-boundary', report, async () => {
    await waitFor('the fallback', () =>
      box.current?.querySelector('[role="alert"]')?.textContent?.includes('The planted part could not be shown.'),
    );
    return 'a throwing child shows the fallback';
  });
  useCheck('rc-slider', report, async () => {
    const handle = await waitFor('the handle', () => box.current?.querySelector<HTMLElement>('.rc-slider-handle'));
    expectThat(handle.getAttribute('aria-valuenow') === '40', `value ${handle.getAttribute('aria-valuenow')}`);
    expectThat(handle.style.left === '40%', `handle at ${handle.style.left}`);
    return 'handle at 40 of 100';
  });
  return (
    <div ref={box}>
      <span data-check="icon">
        <Activity aria-hidden="true" />
      </span>
      <Badge $tone="green" data-check="badge">
        Styled
      </Badge>
      <SectionBoundary what="The planted part">
        <Thrower />
      </SectionBoundary>
      <div style={{ width: 240 }}>
        <Slider min={0} max={100} step={5} defaultValue={40} ariaLabelForHandle="Pass mark" />
      </div>
    </div>
  );
}

/** The page: one row per library, then the stage where the checks draw. */
export function LibraryCheckPage() {
  const [outcomes, setOutcomes] = useState<Partial<Record<Library, Outcome>>>({});
  const report = useRef<Report>((library, outcome) =>
    setOutcomes((o) => (o[library] ? o : { ...o, [library]: outcome })),
  ).current;
  const done = LIBRARIES.every((l) => outcomes[l]);

  return (
    <main data-library-check={done ? 'done' : 'running'} style={{ padding: 16 }}>
      <h1>Library check</h1>
      <table>
        <tbody>
          {LIBRARIES.map((library) => {
            const outcome = outcomes[library];
            const result = outcome ? (outcome.ok ? 'pass' : 'fail') : 'pending';
            return (
              <tr key={library} data-library={library} data-result={result}>
                <th scope="row">{library}</th>
                <td>{result}</td>
                <td>{outcome?.detail ?? ''}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
      <section aria-label="Check stage" style={{ display: 'grid', gap: 16, maxWidth: 720 }}>
        <PdfChecks report={report} />
        <ReactPdfCheck report={report} />
        <SheetCheck report={report} />
        <WordCheck report={report} />
        <RichTextCheck report={report} />
        <ChartChecks report={report} />
        <MapCheck report={report} />
        <QrCheck report={report} />
        <SmallLibraryChecks report={report} />
      </section>
    </main>
  );
}
