import { useState } from 'react';
import {
  WEBSITE_LIST_LIMITS,
  WEBSITE_TEXT_LIMITS as MAX,
  addressOfPage,
  extraPagesProblem,
  pageAddress,
} from '@qen/contract';
import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import { useDraftSection } from '../hooks/useDraftSection';
import { useWebsite } from '../hooks/useWebsite';
import type { WebsitePage } from '../api/websiteOperations';
import { pagesFromDraft, pagesInput } from '../utils/draftMappings';
import { ListItemControls } from './ListItemControls';
import { SaveDraftBar } from './SaveDraftBar';
import { AddItemButton, CheckField, RichField, TextField } from './WebsiteFields';
import { ItemCard, WebsiteScreen } from './WebsiteScreen';
import styles from './Website.module.css';

const NEW_PAGE: WebsitePage = { title: '', slug: '', bodyHtml: '', inNav: true };

/** The school's own pages: uniform, rules, PTA and anything else, each at an address of its own. */
export function WebsitePages() {
  const { site } = useWebsite();
  const { value, set, dirty, save, reset, busy, generation } = useDraftSection(pagesFromDraft, pagesInput);
  const [open, setOpen] = useState<number | null>(null);
  const pages = value?.pages ?? [];
  const setPage = (index: number, change: Partial<WebsitePage>) =>
    set((old) => ({ pages: old.pages.map((p, i) => (i === index ? { ...p, ...change } : p)) }));
  const problem = extraPagesProblem(pages);
  return (
    <WebsiteScreen
      title="Extra pages"
      lead="Add pages of your own - uniform, school rules, PTA, calendar, anything else."
      ready={value !== null}
    >
      {value && (
        <>
          {pages.map((page, index) => {
            const address = addressOfPage(page);
            const heading = page.title || `Page ${index + 1}`;
            return (
              <ItemCard
                key={`${generation}-${index}`}
                heading={heading}
                controls={
                  <ListItemControls
                    list={pages}
                    index={index}
                    onChange={(list) => {
                      // A move or a removal leaves no editor open on the wrong page.
                      setOpen(null);
                      set('pages', list);
                    }}
                  />
                }
              >
                <div className={styles.line}>
                  <span className={styles.muted}>/{address || '…'}</span>
                  {page.inNav && <KitBadge tone="teal">In menu</KitBadge>}
                  <KitButton kind="ghost" onClick={() => setOpen(open === index ? null : index)}>
                    {open === index ? 'Close' : 'Edit'}
                  </KitButton>
                </div>
                {open === index && (
                  <>
                    <TextField
                      label="Title"
                      value={page.title}
                      maxLength={MAX.pageTitle}
                      onChange={(title) => setPage(index, { title })}
                    />
                    <TextField
                      label="Address"
                      placeholder={pageAddress(page.title) || 'uniform'}
                      hint={site?.siteUrl ? `${site.siteUrl}/${address}` : 'Leave blank to use the title.'}
                      value={page.slug}
                      maxLength={MAX.pageAddress}
                      onChange={(slug) => setPage(index, { slug })}
                    />
                    <CheckField
                      label="Show in the site's “More” menu"
                      checked={page.inNav}
                      onChange={(inNav) => setPage(index, { inNav })}
                    />
                    <RichField
                      label="Page content"
                      value={page.bodyHtml}
                      onChange={(bodyHtml) => setPage(index, { bodyHtml })}
                    />
                  </>
                )}
              </ItemCard>
            );
          })}
          <AddItemButton
            full={pages.length >= WEBSITE_LIST_LIMITS.pages}
            onClick={() => {
              set('pages', [...pages, { ...NEW_PAGE }]);
              setOpen(pages.length);
            }}
          >
            + New page
          </AddItemButton>
          {dirty && problem && (
            <p className={styles.notice} role="alert">
              {problem}
            </p>
          )}
          <SaveDraftBar dirty={dirty} busy={busy} onSave={() => void save()} onReset={reset} canSave={!problem} />
        </>
      )}
    </WebsiteScreen>
  );
}
