import { renderPdfBlob } from '@/core/ui/pdf/usePdfDownload';
import { enqueueDownload } from '@/features/downloads';
import { IncidentPdfDocument, type IncidentPdfProps } from '../components/IncidentPdfDocument';
import { incidentPdfFileName } from './incidentActions';

/** Renders the incident's record and hands it to the download centre; rejects when rendering fails. */
export async function exportIncidentPdf(props: Omit<IncidentPdfProps, 'madeAt'>): Promise<void> {
  const blob = await renderPdfBlob((pdf) => IncidentPdfDocument(pdf, { ...props, madeAt: new Date() }));
  enqueueDownload({ blob, fileName: incidentPdfFileName(props.incident.title) });
}
