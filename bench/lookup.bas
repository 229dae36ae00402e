' Name lookup: sixty globals are declared before the two the loop uses,
' so every lookup walks past all of them (the search is a linear walk).
' lines: 300007
' longer: i < 100000 => i < 10000000
DIM v01, v02, v03, v04, v05, v06, v07, v08, v09, v10, v11, v12, v13, v14, v15, v16, v17, v18, v19, v20 : INT
DIM v21, v22, v23, v24, v25, v26, v27, v28, v29, v30, v31, v32, v33, v34, v35, v36, v37, v38, v39, v40 : INT
DIM v41, v42, v43, v44, v45, v46, v47, v48, v49, v50, v51, v52, v53, v54, v55, v56, v57, v58, v59, v60 : INT
DIM i, last : INT
i = 0
WHILE i < 100000
  i = i + 1
WEND
PRINT i
