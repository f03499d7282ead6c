import { lazy, Suspense } from 'react';
import type { RouteObject } from 'react-router-dom';
import { KitGallery } from './KitGallery';
import { VoiceTestPage } from './VoiceTestPage';

const FilesTestPage = lazy(() => import('./FilesTestPage').then((m) => ({ default: m.FilesTestPage })));
const BackupTestPage = lazy(() => import('./BackupTestPage').then((m) => ({ default: m.BackupTestPage })));
const RichTextTestPage = lazy(() => import('./RichTextTestPage').then((m) => ({ default: m.RichTextTestPage })));
const WidgetsTestPage = lazy(() => import('./WidgetsTestPage').then((m) => ({ default: m.WidgetsTestPage })));
const IdCardCacheTestPage = lazy(() =>
  import('./IdCardCacheTestPage').then((m) => ({ default: m.IdCardCacheTestPage })),
);
const LibraryCheckPage = lazy(() => import('./LibraryCheckPage').then((m) => ({ default: m.LibraryCheckPage })));

/**
 * Pages of the widget kit, the shared widgets, voice, backups, saving and printing, the page's libraries, rich text and the ID-card cache that the end-to-end
 * tests drive on their own.
 */
export const TEST_PAGES: readonly RouteObject[] = [
  { path: 'kit-gallery', element: <KitGallery /> },
  { path: 'voice-test', element: <VoiceTestPage /> },
  {
    path: 'backup-test',
    element: (
      <Suspense fallback={null}>
        <BackupTestPage />
      </Suspense>
    ),
  },
  {
    path: 'files-test',
    element: (
      <Suspense fallback={null}>
        <FilesTestPage />
      </Suspense>
    ),
  },
  {
    path: 'rich-text-test',
    element: (
      <Suspense fallback={null}>
        <RichTextTestPage />
      </Suspense>
    ),
  },
  {
    path: 'widgets-test',
    element: (
      <Suspense fallback={null}>
        <WidgetsTestPage />
      </Suspense>
    ),
  },
  {
    path: 'id-card-cache-test',
    element: (
      <Suspense fallback={null}>
        <IdCardCacheTestPage />
      </Suspense>
    ),
  },
  {
    path: 'library-check',
    element: (
      <Suspense fallback={null}>
        <LibraryCheckPage />
      </Suspense>
    ),
  },
];
